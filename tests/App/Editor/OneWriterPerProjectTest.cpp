// One writer per project: a second window or process on an open project is told
// so and writes nothing; a save never replaces a document someone else saved; a
// lock left by a killed editor is taken over.

#include "App/Editor/SessionFixture.h"
#include "Core/Engine/Project/ProjectLock.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>

#include <cstdio>

using namespace oryn;
using namespace oryn::test;

namespace {

constexpr const char* kHolderEnv = "ORYN_ONE_WRITER_HOLDER_PACKAGE";
constexpr int kWaitMs = 600'000;

/// The first timeline's first clip name as the package holds it.
QString savedName(const Project& p)
{
    return p.timelines.isEmpty() || p.timelines.first().primaryStoryline.isEmpty()
        ? QString()
        : p.timelines.first().primaryStoryline.first().name;
}

void rename(EditorSession& session, const QString& name)
{
    EditorStore& store = session.store();
    const Timeline before = *store.currentTimeline();
    Timeline after = before;
    after.primaryStoryline.first().name = name;
    store.execute(snapshot(QStringLiteral("Rename"), before, after));
}

QString statusOf(const EditorSession& session)
{
    const auto& status = session.workspaceStatus();
    return status ? status->message : QString();
}

// Helper mode of the two-process test: holds the package open in a session of its
// own process until its input closes or it is killed.
class OneWriterPerProjectHolder : public SessionTest { };

} // namespace

TEST_F(OneWriterPerProjectHolder, HoldsTheProjectOpen)
{
    const QByteArray package = qgetenv(kHolderEnv);
    if (package.isEmpty())
        GTEST_SKIP() << "helper mode of the two-process test";
    EditorSession& session = openSession(QString::fromLocal8Bit(package));
    ASSERT_TRUE(session.store().project());
    ASSERT_FALSE(session.readOnlyReason());
    rename(session, QStringLiteral("held by the other process"));
    ASSERT_TRUE(session.saveProject());
    session.waitForBackgroundWork();
    std::printf("holding\n");
    std::fflush(stdout);
    QFile input;
    ASSERT_TRUE(input.open(stdin, QIODevice::ReadOnly));
    input.readLine();
}

class OneWriterPerProject : public SessionTest { };

TEST_F(OneWriterPerProject, ASecondWindowOpensReadOnlyAndWritesNothing)
{
    writePackage(filmProject());
    EditorSession& first = openSession();
    ASSERT_FALSE(first.readOnlyReason());

    EditorSession second(sessionOptions(m_package), services());
    second.open();
    second.waitForBackgroundWork();
    ASSERT_TRUE(second.store().project());
    ASSERT_TRUE(second.readOnlyReason());
    EXPECT_TRUE(second.readOnlyReason()->contains(QStringLiteral("open in another window")))
        << second.readOnlyReason()->toStdString();
    EXPECT_EQ(statusOf(second), *second.readOnlyReason()) << "the window is told at once";

    rename(first, QStringLiteral("first window's edit"));
    ASSERT_TRUE(first.saveProject());
    first.waitForBackgroundWork();
    EXPECT_EQ(statusOf(first), QStringLiteral("Project saved."));

    rename(second, QStringLiteral("second window's edit"));
    EXPECT_FALSE(second.saveProject());
    second.waitForBackgroundWork();
    EXPECT_NE(statusOf(second), QStringLiteral("Project saved."));
    EXPECT_EQ(statusOf(second), *second.readOnlyReason());
    // The automatic save after the edit writes nothing either.
    m_clock.advance(EditorSession::kAutoSaveDelayMs);
    second.waitForBackgroundWork();
    EXPECT_EQ(savedName(readPackage()), QStringLiteral("first window's edit"));

    // Once the writer closes, the next window writes.
    second.close();
    m_session.reset();
    JobRegistry::serial(QStringLiteral("oryn.session.writes")).waitForIdle();
    EXPECT_FALSE(QFile::exists(ProjectLock::lockPath(m_package)));
    EditorSession& third = openSession();
    EXPECT_FALSE(third.readOnlyReason());
    rename(third, QStringLiteral("third"));
    ASSERT_TRUE(third.saveProject());
    third.waitForBackgroundWork();
    EXPECT_EQ(savedName(readPackage()), QStringLiteral("third"));
}

TEST_F(OneWriterPerProject, ASaveNeverReplacesADocumentChangedOnDisk)
{
    writePackage(filmProject());
    EditorSession& session = openSession();
    rename(session, QStringLiteral("mine"));
    ASSERT_TRUE(session.saveProject());
    session.waitForBackgroundWork();
    ASSERT_EQ(savedName(readPackage()), QStringLiteral("mine"));

    // Another program (an editor that took no lock, a sync tool) saves the document.
    Project theirs = filmProject();
    theirs.timelines.first().primaryStoryline.first().name = QStringLiteral("theirs");
    writePackage(theirs);

    rename(session, QStringLiteral("mine again"));
    session.saveProject();
    session.waitForBackgroundWork();
    EXPECT_TRUE(statusOf(session).startsWith(QStringLiteral("Save failed: the project file was changed on disk")))
        << statusOf(session).toStdString();
    EXPECT_EQ(savedName(readPackage()), QStringLiteral("theirs")) << "their save is kept";
    EXPECT_TRUE(session.store().isModified()) << "the unsaved edit is still marked";
}

TEST_F(OneWriterPerProject, AnotherProcessHoldingTheProjectIsNamedAndItsLockIsTakenOverAfterItDies)
{
    writePackage(filmProject());
    QProcess holder;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QLatin1String(kHolderEnv), m_package);
    holder.setProcessEnvironment(env);
    holder.start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--gtest_filter=OneWriterPerProjectHolder.HoldsTheProjectOpen")});
    ASSERT_TRUE(holder.waitForStarted(kWaitMs));
    QByteArray said;
    while (!said.contains("holding\n")) {
        ASSERT_TRUE(holder.waitForReadyRead(kWaitMs)) << said.toStdString();
        said += holder.readAllStandardOutput();
    }

    {
        EditorSession& session = openSession();
        ASSERT_TRUE(session.readOnlyReason());
        EXPECT_TRUE(session.readOnlyReason()->contains(QStringLiteral("process %1 on").arg(holder.processId())))
            << session.readOnlyReason()->toStdString();
        rename(session, QStringLiteral("from this process"));
        EXPECT_FALSE(session.saveProject());
        session.waitForBackgroundWork();
        EXPECT_EQ(savedName(readPackage()), QStringLiteral("held by the other process"));
    }

    // The holder dies without a word, as in a crash: its lock stays behind.
    holder.kill();
    ASSERT_TRUE(holder.waitForFinished(kWaitMs));
    ASSERT_TRUE(QFile::exists(ProjectLock::lockPath(m_package)));
    const auto left = ProjectLock::holderOf(m_package);
    ASSERT_TRUE(left);
    EXPECT_FALSE(ProjectLock::mayBeAlive(*left));

    m_session.reset();
    JobRegistry::serial(QStringLiteral("oryn.session.writes")).waitForIdle();
    EditorSession& session = openSession();
    EXPECT_FALSE(session.readOnlyReason()) << "the stale lock is recognised and taken over";
    rename(session, QStringLiteral("after the crash"));
    ASSERT_TRUE(session.saveProject());
    session.waitForBackgroundWork();
    EXPECT_EQ(statusOf(session), QStringLiteral("Project saved."));
    EXPECT_EQ(savedName(readPackage()), QStringLiteral("after the crash"));
    EXPECT_EQ(ProjectLock::holderOf(m_package)->pid, QCoreApplication::applicationPid());
}
