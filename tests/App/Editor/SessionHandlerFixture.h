#pragma once

#include "App/Editor/EditorSession.h"
#include "Core/Activity/ActivityCenter.h"
#include "Core/Store/EditorStore.h"
#include "Platform/Foundation/FakeScheduler.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Platform/Foundation/UserDefaults.h"
#include "ScriptedFileDialogs.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <memory>

namespace oryn::test {

/// A session without a window on a fake clock, with its own defaults, jobs and
/// scripted dialogs; media fixtures at hand.
class SessionHandlerTest : public ::testing::Test {
protected:
    static constexpr int kWaitMs = 600'000;

    std::unique_ptr<QTemporaryDir> dir = makeTempDir();
    MediaFixtures fixtures{fixtureCacheDir()};
    FakeScheduler scheduler;
    UserDefaults defaults{dir->filePath(QStringLiteral("defaults.ini"))};
    JobRegistry jobs;
    ScriptedFileDialogs dialogs;
    ActivityCenter activity;
    std::unique_ptr<EditorSession> session;

    // Made in the constructor, so that handlers of derived fixtures can be members.
    SessionHandlerTest()
    {
        ActivityCenter::setShared(&activity);
        EditorSessionOptions options;
        options.initialProjectName = QStringLiteral("Test Project");
        EditorSessionServices services;
        services.scheduler = &scheduler;
        services.defaults = &defaults;
        services.fileDialogs = &dialogs;
        services.jobs = &jobs;
        services.thumbnailExtractor = [](const QUrl&) { return std::optional<QList<QImage>>(QList<QImage>{}); };
        services.waveformExtractor = [](const QUrl&) { return std::optional<QList<float>>(QList<float>{}); };
        session = std::make_unique<EditorSession>(options, services);
    }

    ~SessionHandlerTest() override
    {
        jobs.shutdown();
        session->waitForBackgroundWork();
        ActivityCenter::setShared(nullptr);
    }

    EditorStore& store() { return session->store(); }

public:
    /// Places the store's marks the way the transport does, at the playhead (In
    /// first), and puts the playhead back; none clears a mark.
    void placeMarks(std::optional<qint64> in, std::optional<qint64> out)
    {
        EditorStore& s = session->store();
        const qint64 playhead = s.playheadFrame();
        s.clearInPoint();
        s.clearOutPoint();
        if (in) {
            s.seek(*in);
            s.setInPoint();
        }
        if (out) {
            s.seek(*out);
            s.setOutPoint();
        }
        s.seek(playhead);
    }

protected:
    /// Waits until `spy` has seen `count` signals in all. A job that is done before
    /// its handler attaches the GUI-thread part finishes at once, inside the call
    /// that started it, so the signal may already be there.
    static bool waitForCount(QSignalSpy& spy, qsizetype count)
    {
        while (spy.count() < count) {
            if (!spy.wait(kWaitMs))
                return spy.count() >= count;
        }
        return true;
    }

    QString writeFile(const QString& name, const QByteArray& bytes)
    {
        QFile file(dir->filePath(name));
        if (!file.open(QIODevice::WriteOnly))
            return {};
        file.write(bytes);
        return file.fileName();
    }
};

} // namespace oryn::test
