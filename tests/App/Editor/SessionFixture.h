#pragma once

#include "App/Editor/EditorSession.h"
#include "App/Editor/WorkspaceStatusBanner.h"
#include "Core/Engine/Project/ProjectPackageStore.h"
#include "Core/Learning/LearningModuleStore.h"
#include "Core/Learning/StyleMatchHistoryStore.h"
#include "Core/Store/CrashSafeUndoLog.h"
#include "Core/Store/RecoveryKey.h"
#include "Core/Store/StoreFixtures.h"
#include "Platform/Foundation/FakeScheduler.h"
#include "Platform/Foundation/JobRegistry.h"

#include <QDir>
#include <QFile>

namespace oryn::test {

/// A session over a package in a temporary folder, with its own defaults, a fake
/// clock and media caches that decode nothing.
class SessionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = makeTempDir();
        StandardLocations::setOverrideRoot(m_dir->path());
        m_defaults = std::make_unique<UserDefaults>(m_dir->path() + QStringLiteral("/defaults.ini"));
        m_jobs = std::make_unique<JobRegistry>(2);
        m_modules = std::make_unique<LearningModuleStore>(m_defaults.get());
        m_styleHistory = std::make_unique<StyleMatchHistoryStore>(m_defaults.get());
        m_package = m_dir->path() + QStringLiteral("/Film.orynproj");
        QDir().mkpath(m_package);
    }
    void TearDown() override
    {
        m_session.reset();
        m_jobs->shutdown();
        // A closed session's last writes are still queued: they land in this test's
        // folder before it goes, not in the next test's or after the folder is deleted.
        JobRegistry::serial(QStringLiteral("oryn.session.writes")).waitForIdle();
        CrashSafeUndoLog::flush();
        StandardLocations::setOverrideRoot({});
    }

    /// Points the fixture at another folder: its defaults, stores and package.
    void useFolder(const QString& root)
    {
        StandardLocations::setOverrideRoot(root);
        m_session.reset();
        m_styleHistory.reset();
        m_modules.reset();
        m_defaults = std::make_unique<UserDefaults>(root + QStringLiteral("/defaults.ini"));
        m_modules = std::make_unique<LearningModuleStore>(m_defaults.get());
        m_styleHistory = std::make_unique<StyleMatchHistoryStore>(m_defaults.get());
        m_package = root + QStringLiteral("/Film.orynproj");
    }

    static Project filmProject(int clips = 3)
    {
        QList<Clip> storyline;
        for (int i = 0; i < clips; ++i)
            storyline.append(clip(QStringLiteral("c%1").arg(i), qint64(i) * 30, 30));
        return project({timeline(QStringLiteral("T1"), storyline)});
    }

    /// The name the package's recovery data lives under (its folder, its journal).
    QString recoveryKey(const QString& projectID = QStringLiteral("PROJECT-1")) const
    {
        return RecoveryKey::of(projectID, m_package);
    }

    QString documentPath() const
    {
        return m_package + u'/' + QLatin1String(ProjectPackageStore::kFrameProjectFileName);
    }
    void writePackage(const Project& p) { ASSERT_TRUE(ProjectPackageStore::write(p, documentPath())); }
    Project readPackage() const
    {
        auto p = ProjectPackageStore::readProject(m_package);
        EXPECT_TRUE(p) << (p ? "" : p.error().message().toStdString());
        return p ? *p : Project{};
    }

    EditorSessionServices services()
    {
        EditorSessionServices s;
        s.scheduler = &m_clock;
        s.defaults = m_defaults.get();
        s.jobs = m_jobs.get();
        s.learningModules = m_modules.get();
        s.styleMatchHistory = m_styleHistory.get();
        s.playerBuilder = [](const Timeline&, const QHash<QString, MediaAsset>&) {
            return QtFuture::makeReadyFuture(TimelinePlayerItemPtr{});
        };
        s.thumbnailExtractor = [](const QUrl&) { return std::optional<QList<QImage>>{}; };
        s.waveformExtractor = [](const QUrl&) { return std::optional<QList<float>>{}; };
        return s;
    }

    static EditorSessionOptions sessionOptions(const QString& packagePath)
    {
        EditorSessionOptions options;
        options.projectFilePath = packagePath;
        options.initialProjectName = QStringLiteral("Film");
        return options;
    }

    /// Makes the session and opens it, waiting until the package is in the store.
    EditorSession& openSession(const QString& packagePath)
    {
        m_session = std::make_unique<EditorSession>(sessionOptions(packagePath), services());
        m_session->open();
        m_session->waitForBackgroundWork();
        EXPECT_FALSE(m_session->isProjectLoading());
        return *m_session;
    }
    EditorSession& openSession() { return openSession(m_package); }

    /// One committed edit: renames the first clip of the current timeline.
    void edit(const QString& name)
    {
        EditorStore& store = m_session->store();
        const Timeline before = *store.currentTimeline();
        Timeline after = before;
        after.primaryStoryline.first().name = name;
        store.execute(snapshot(QStringLiteral("Rename"), before, after));
    }

    QString statusText() const
    {
        const auto& status = m_session->workspaceStatus();
        return status ? status->message : QString();
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<UserDefaults> m_defaults;
    std::unique_ptr<JobRegistry> m_jobs;
    std::unique_ptr<LearningModuleStore> m_modules;
    std::unique_ptr<StyleMatchHistoryStore> m_styleHistory;
    FakeScheduler m_clock;
    QString m_package;
    std::unique_ptr<EditorSession> m_session;
};

} // namespace oryn::test
