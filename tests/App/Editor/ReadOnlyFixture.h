#pragma once

#include "App/Editor/SessionFixture.h"
#include "Core/Engine/Project/ProjectLock.h"
#include "Core/Store/ProjectWriteGate.h"
#include "support/HeldProjectLock.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QProcess>

#include <cstdio>

namespace oryn::test {

/// A child of the two-process tests tells its parent how far it got, one line at a time.
inline void sayToParent(const QByteArray& line)
{
    std::printf("%s\n", line.constData());
    std::fflush(stdout);
}

/// The parent's next line to a child (empty at the end of its input).
inline QByteArray heardFromParent()
{
    char line[64];
    if (!std::fgets(line, sizeof line, stdin))
        return {};
    return QByteArray(line).trimmed();
}

/// Sessions opened read-only over a package whose lock another holder keeps, and
/// the bytes of every file the test folder holds, to tell that nothing was written.
class ReadOnlyTest : public SessionTest {
protected:
    /// Holds the package's lock as an editor on another host does, until the test
    /// ends: whoever opens the package here opens it read-only.
    void lockElsewhere(const QString& package)
    {
        if (ProjectLock::isHeld(package))
            return;
        m_heldElsewhere.append(std::make_shared<HeldProjectLock>(package, HeldProjectLock::elsewhere()));
        ASSERT_TRUE(m_heldElsewhere.last()->isHeld());
    }
    /// The locks lockElsewhere() holds.
    QList<std::shared_ptr<HeldProjectLock>> m_heldElsewhere;

    /// Every file below the test folder by relative path, with its bytes; the
    /// settings file is not the project's.
    QMap<QString, QByteArray> filesOnDisk() const
    {
        QMap<QString, QByteArray> files;
        const QDir root(m_dir->path());
        QDirIterator it(root.path(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString relative = root.relativeFilePath(path);
            if (relative.startsWith(u"defaults.ini"))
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

    static constexpr const char* kRoleEnv = "ORYN_TWO_PROCESS_ROLE";
    static constexpr const char* kRootEnv = "ORYN_TWO_PROCESS_ROOT";
    static constexpr int kWaitMs = 600'000;

    /// Starts this test program again as a child running the helper test `test`
    /// (of `suite`) in the role `role`, over this test's folder.
    void startChild(QProcess& child, const char* role, const char* test, const char* suite = "TwoProcessChild") const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QLatin1String(kRoleEnv), QLatin1String(role));
        env.insert(QLatin1String(kRootEnv), m_dir->path());
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::SeparateChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=") + QLatin1String(suite) + u'.' + QLatin1String(test)});
        ASSERT_TRUE(child.waitForStarted(kWaitMs));
    }

    /// In a child started by startChild(): whether it plays `role`; if so, it works
    /// over the parent's folder from then on. A helper test runs only in its role.
    bool isRole(const char* role)
    {
        if (qgetenv(kRoleEnv) != role)
            return false;
        useFolder(QString::fromLocal8Bit(qgetenv(kRootEnv)));
        return true;
    }

    /// Runs an editor (TwoProcessChild.EditsUntilKilled) through `steps` edits and
    /// kills it once the last has been written, or while it works on the next one
    /// when `whileWorking`.
    void killEditorAfter(int steps, bool whileWorking = false) const
    {
        QProcess editor;
        startChild(editor, "editor", "EditsUntilKilled");
        for (int step = 1; step <= steps; ++step) {
            ASSERT_EQ(awaitLine(editor, "step "), "step " + QByteArray::number(step))
                << editor.readAllStandardError().toStdString();
            if (step < steps || whileWorking)
                editor.write("next\n");
        }
        editor.kill();
        ASSERT_TRUE(editor.waitForFinished(kWaitMs));
    }

    /// The child's next line that starts with `prefix`; empty when it ended first.
    static QByteArray awaitLine(QProcess& child, const QByteArray& prefix)
    {
        for (;;) {
            while (child.canReadLine()) {
                const QByteArray line = child.readLine().trimmed();
                if (line.startsWith(prefix))
                    return line;
            }
            if (!child.waitForReadyRead(kWaitMs))
                return {};
        }
    }

    /// A fresh look at the folder the children wrote, as a new launch takes it;
    /// `afterACrash` makes it look at the recovery copies as after an unclean end.
    EditorSession& reopen(bool afterACrash) { return reopen(afterACrash, m_package); }
    /// The same, opening the package at `packagePath`.
    EditorSession& reopen(bool afterACrash, const QString& packagePath)
    {
        m_session.reset();
        useFolder(m_dir->path());
        if (afterACrash)
            m_defaults->setBool(QLatin1String(EditorSession::kCleanShutdownKey), false);
        return openSession(packagePath);
    }

    /// Reopens `packagePath` after a crash, takes the recovery it offers and saves it:
    /// the three steps of killEditorAfter(3), each a clip added to the one there was,
    /// are what the current timeline holds and what the save says it saved.
    EditorSession& restoreOfferedWorkAndSave(const QString& packagePath, const char* offered)
    {
        EditorSession& session = reopen(true, packagePath);
        EXPECT_FALSE(session.readOnlyReason()) << session.readOnlyReason()->toStdString();
        session.waitForBackgroundWork();
        const auto offer = session.pendingRecovery();
        EXPECT_TRUE(offer) << offered;
        if (!offer)
            return session;
        session.restoreRecoverySnapshot(*offer);
        EXPECT_TRUE(session.store().currentTimeline());
        if (const auto timeline = session.store().currentTimeline()) {
            EXPECT_EQ(timeline->primaryStoryline.size(), 4);
        }
        EXPECT_TRUE(session.saveProject());
        settle();
        EXPECT_EQ(statusText(), QStringLiteral("Project saved."));
        return session;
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
