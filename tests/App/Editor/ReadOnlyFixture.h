#pragma once

#include "App/Editor/SessionFixture.h"
#include "Core/Engine/Project/ProjectLock.h"
#include "Core/Store/ProjectWriteGate.h"

#include <QDirIterator>
#include <QFile>
#include <QMap>

namespace oryn::test {

/// Sessions opened read-only over a package whose lock another holder keeps, and
/// the bytes of every file the test folder holds, to tell that nothing was written.
class ReadOnlyTest : public SessionTest {
protected:
    /// Plants a lock naming a holder on another host: believed, so whoever opens
    /// the package here opens it read-only.
    static void lockElsewhere(const QString& package)
    {
        QFile lock(ProjectLock::lockPath(package));
        ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
        lock.write(R"({"host":"studio-elsewhere","pid":4242,"processStart":1,"since":"2026-05-01T10:12:00Z"})");
    }

    /// Every file below the test folder by relative path, with its bytes; the
    /// settings file and the diagnostics journal of commands are not the project's.
    QMap<QString, QByteArray> filesOnDisk() const
    {
        QMap<QString, QByteArray> files;
        const QDir root(m_dir->path());
        QDirIterator it(root.path(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString relative = root.relativeFilePath(path);
            if (relative.startsWith(u"defaults.ini") || relative.endsWith(u"commands.jsonl"))
                continue;
            QFile file(path);
            files.insert(relative, file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>"));
        }
        return files;
    }

    /// Waits for every write the sessions may have queued.
    void settle()
    {
        if (m_session)
            m_session->waitForBackgroundWork();
        JobRegistry::serial(QStringLiteral("oryn.session.writes")).waitForIdle();
        CrashSafeUndoLog::flush();
        m_jobs->waitForIdle();
    }

    static void expectSameFiles(const QMap<QString, QByteArray>& before, const QMap<QString, QByteArray>& after)
    {
        for (auto it = after.cbegin(); it != after.cend(); ++it) {
            if (!before.contains(it.key()))
                ADD_FAILURE() << "written: " << it.key().toStdString();
            else if (before.value(it.key()) != it.value())
                ADD_FAILURE() << "changed: " << it.key().toStdString();
        }
        for (auto it = before.cbegin(); it != before.cend(); ++it)
            if (!after.contains(it.key()))
                ADD_FAILURE() << "removed: " << it.key().toStdString();
    }

    /// Removes the first clip of the current timeline, as the Delete key does.
    static void deleteFirstClip(EditorSession& session)
    {
        EditorStore& store = session.store();
        const Timeline before = *store.currentTimeline();
        Timeline after = before;
        after.primaryStoryline.removeFirst();
        store.execute(snapshot(QStringLiteral("Delete"), before, after));
    }
};

} // namespace oryn::test
