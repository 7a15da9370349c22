// One writer per project: a second window or process on an open project is told
// so and writes nothing; a save never replaces a document someone else saved; a
// lock left by a killed editor is taken over.

#include "App/Editor/SessionFixture.h"
#include "Core/Engine/Project/ProjectLock.h"
#include "support/HelperProcess.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>

#include <cstdio>
#include <functional>

using namespace oryn;
using namespace oryn::test;

namespace {

// Carries the package path to a second run of this test program. The holder test skips itself when
// the variable is empty, so an ordinary run of the whole suite never stops to wait on standard
// input.
constexpr const char* kHolderEnv = "ORYN_ONE_WRITER_HOLDER_PACKAGE";
// Ten minutes, for each single wait: a loop that waits several times can last longer in total.
constexpr int kWaitMs = 600'000;

/// The first timeline's first clip name as the package holds it.
QString savedName(const Project& p)
{
    // An empty result stands for a package without a timeline or without a clip, so a comparison
    // with the expected name fails instead of reading past an empty list.
    return p.timelines.isEmpty() || p.timelines.first().primaryStoryline.isEmpty()
        ? QString()
        : p.timelines.first().primaryStoryline.first().name;
}

// Edits through the store as the user would, so the change counts as unsaved until a save lands.
// Needs a current timeline with at least one clip, since neither is checked here.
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

// The order matters to the parent process: the word "holding" goes out only after the rename is
// saved and the background work is done. A parent that has read it can rely both on the lock and
// on the name in the document.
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
    // Output to a pipe is buffered in blocks. Without the flush the word would stay in this
    // process while it blocks on its input below, and the parent would wait until its time ran
    // out.
    std::fflush(stdout);
    QFile input;
    ASSERT_TRUE(input.open(stdin, QIODevice::ReadOnly));
    // Blocks until a line or the end of input arrives. The tests send no line, so the session
    // stays open until the parent closes the pipe or kills this process.
    input.readLine();
}

// Separate from the holder's variable, so that setting one does not wake the other helper test.
constexpr const char* kProbeEnv = "ORYN_ONE_WRITER_PROBE_PACKAGE";
/// What the helpers say.
const QList<QByteArray> kSaid{"holding", "read-only", "writer"};

// Helper mode: opens the package once and says whether it is its writer.
TEST_F(OneWriterPerProjectHolder, SaysWhetherItWrites)
{
    const QByteArray package = qgetenv(kProbeEnv);
    if (package.isEmpty())
        GTEST_SKIP() << "helper mode of the two-process test";
    EditorSession& session = openSession(QString::fromLocal8Bit(package));
    std::printf("%s\n", session.readOnlyReason() ? "read-only" : "writer");
    std::fflush(stdout);
}

class OneWriterPerProject : public SessionTest { };

/// A second editor reaches one package by every path a user can take to it; the
/// kernel's lock on the file inside the package decides who writes.
class ProjectLockEveryPath : public SessionTest { };

TEST_F(OneWriterPerProject, ASecondWindowOpensReadOnlyAndWritesNothing)
{
    writePackage(filmProject());
    EditorSession& first = openSession();
    ASSERT_FALSE(first.readOnlyReason());

    // Built by hand as a local, so that it lives beside the first window, which the fixture keeps
    // in m_session. Both belong to one process, so a check that only compared process ids could
    // not tell them apart.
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

    // The read-only window still accepts edits in memory; only the way to disk is closed. Here
    // saveProject itself returns false, and the status goes on giving the reason.
    rename(second, QStringLiteral("second window's edit"));
    EXPECT_FALSE(second.saveProject());
    second.waitForBackgroundWork();
    EXPECT_NE(statusOf(second), QStringLiteral("Project saved."));
    EXPECT_EQ(statusOf(second), *second.readOnlyReason());
    // The automatic save after the edit writes nothing either.
    m_clock.advance(EditorSession::kAutoSaveDelayMs);
    // Anything the automatic save might have queued must be finished before the package is read
    // back, or a wrong write could land after the check and go unseen.
    second.waitForBackgroundWork();
    EXPECT_EQ(savedName(readPackage()), QStringLiteral("first window's edit"));

    // Once the writer closes, the next window writes.
    second.close();
    m_session.reset();
    // Drains the queue of session writes, so that looking for the lock file and opening the next
    // window do not race with work the closed session left there.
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
    // Writes the document without going through the session, which still holds its lock. The lock
    // cannot stop such a writer, so the save itself has to notice that the document is no longer
    // the one it last wrote.
    writePackage(theirs);

    rename(session, QStringLiteral("mine again"));
    // The result is left unchecked: the outcome is read from the status once the background work
    // is done.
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
    // Starts this same program again with a filter that matches one test, so the child does
    // nothing but hold the package.
    holder.start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--gtest_filter=OneWriterPerProjectHolder.HoldsTheProjectOpen")});
    ASSERT_TRUE(holder.waitForStarted(kWaitMs));
    QByteArray said;
    while (!said.contains("holding\n")) {
        // Output can arrive in pieces that split the word, so the chunks are collected. If the
        // child dies or stays silent, the assertion ends the loop and shows what was said.
        ASSERT_TRUE(holder.waitForReadyRead(kWaitMs)) << said.toStdString();
        said += holder.readAllStandardOutput();
    }

    {
        EditorSession& session = openSession();
        ASSERT_TRUE(session.readOnlyReason());
        // With a holder of pid 4242 the reason must contain "process 4242 on".
        EXPECT_TRUE(session.readOnlyReason()->contains(QStringLiteral("process %1 on").arg(holder.processId())))
            << session.readOnlyReason()->toStdString();
        rename(session, QStringLiteral("from this process"));
        EXPECT_FALSE(session.saveProject());
        session.waitForBackgroundWork();
        EXPECT_EQ(savedName(readPackage()), QStringLiteral("held by the other process"));
    }

    // The holder dies without a word, as in a crash: its lock stays behind.
    holder.kill();
    // Once the child is reaped the kernel has closed its files and dropped its lock, so the checks
    // below see the final state.
    ASSERT_TRUE(holder.waitForFinished(kWaitMs));
    ASSERT_TRUE(QFile::exists(ProjectLock::lockPath(m_package)));
    // The lock file and the kernel's lock are two things: the file remains and still names its
    // holder, while isHeld already answers false. Only the second decides whether the package is
    // free.
    const auto left = ProjectLock::holderOf(m_package);
    ASSERT_TRUE(left);
    EXPECT_FALSE(ProjectLock::isHeld(m_package)) << "the kernel let go of a dead holder's lock";

    // The read-only session from the block above is still alive in m_session; the block ended only
    // the reference to it.
    m_session.reset();
    JobRegistry::serial(QStringLiteral("oryn.session.writes")).waitForIdle();
    EditorSession& session = openSession();
    EXPECT_FALSE(session.readOnlyReason()) << "the stale lock is recognised and taken over";
    rename(session, QStringLiteral("after the crash"));
    ASSERT_TRUE(session.saveProject());
    session.waitForBackgroundWork();
    EXPECT_EQ(statusOf(session), QStringLiteral("Project saved."));
    EXPECT_EQ(savedName(readPackage()), QStringLiteral("after the crash"));
    // The file left by the dead holder now names this process, so the takeover rewrote its
    // contents too.
    EXPECT_EQ(ProjectLock::holderOf(m_package)->pid, QCoreApplication::applicationPid());
}

TEST_F(ProjectLockEveryPath, OneWriterWhicheverWayTheProjectIsReached)
{
    const QString root = m_dir->path();
    // The flags come last and default to false, so a row names only what it needs: "same, false,
    // false, true" sets readOnlyFolder alone.
    struct Case {
        const char* what;
        /// The package's name, in a folder of its own below the test folder.
        QString name;
        /// Where the second editor opens it, given the package's path.
        std::function<QString(const QString& package)> reach;
        /// The holder runs in a pid namespace of its own.
        bool holderInOwnPidNamespace = false;
        /// The file names a pid that is gone here, as a holder's id seen from another namespace looks.
        bool fileNamesAGonePid = false;
        /// The folder that holds the package cannot be written.
        bool readOnlyFolder = false;
    };
    const auto same = [](const QString& package) -> QString { return package; };
    QList<Case> cases{
        {"the same path", QStringLiteral("Film.orynproj"), same},
        {"a link to the package", QStringLiteral("Film.orynproj"),
         [](const QString& package) -> QString {
             const QString link = package + QStringLiteral(" link");
             EXPECT_TRUE(QFile::link(package, link));
             return link;
         }},
        {"a link to the folder above it", QStringLiteral("Film.orynproj"),
         [](const QString& package) -> QString {
             const QFileInfo info(package);
             // For a package at shelf3/Film.orynproj the link is "shelf3 link" beside the folder,
             // and the path returned is "shelf3 link/Film.orynproj".
             const QString link = info.absolutePath() + QStringLiteral(" link");
             EXPECT_TRUE(QFile::link(info.absolutePath(), link));
             return link + u'/' + info.fileName();
         }},
        {"a path with . and .. in it", QStringLiteral("Film.orynproj"),
         [](const QString& package) -> QString {
             const QFileInfo info(package);
             // shelf4/Film.orynproj becomes shelf4/./../shelf4/Film.orynproj/ with a slash at the
             // end, which is the same folder under a different string.
             return info.absolutePath() + QStringLiteral("/./../") + QFileInfo(info.absolutePath()).fileName() + u'/'
                 + info.fileName() + u'/';
         }},
        {"a name of 250 bytes", QString(241, u'F') + QStringLiteral(".orynproj"), same},
        {"a name of 250 bytes in two-byte letters", QString(120, QChar(0xe9)) + QStringLiteral("F.orynproj"), same},
        {"a read-only folder around the package", QStringLiteral("Film.orynproj"), same, false, false, true},
        {"a holder whose file names a pid that is gone", QStringLiteral("Film.orynproj"), same, false, true},
    };
    const bool unshare = canUnsharePids();
    if (unshare)
        cases.append({"a holder in another pid namespace", QStringLiteral("Film.orynproj"), same, true});
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A folder for each case keeps the links and locks of one round away from the next.
        const QString shelf = root + QStringLiteral("/shelf%1").arg(++round);
        ASSERT_TRUE(QDir().mkpath(shelf));
        const QString package = shelf + u'/' + c.name;
        // The fixture's readPackage and writePackage work on m_package, so it has to follow the
        // case.
        m_package = package;
        ASSERT_TRUE(QDir().mkpath(package));
        writePackage(filmProject());
        if (c.readOnlyFolder) {
            // Only the folder around the package loses its write permission, and only after the
            // package is written. Files can still be made inside the package, so locking must work
            // without touching the folder above.
            ASSERT_TRUE(QFile::setPermissions(shelf, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        }

        QProcess holder;
        startHelper(holder, kHolderEnv, package, QStringLiteral("OneWriterPerProjectHolder.HoldsTheProjectOpen"),
                    c.holderInOwnPidNamespace);
        ASSERT_EQ(awaitWord(holder, kSaid), "holding") << holder.readAllStandardError().toStdString();
        ASSERT_TRUE(ProjectLock::isHeld(package));
        if (c.fileNamesAGonePid) {
            // What the file says is the holder's to say; it decides nothing.
            QFile file(ProjectLock::lockPath(package));
            // Truncates the file in place. Replacing it would put a new file at that name, while
            // the helper's lock stayed on the old one.
            ASSERT_TRUE(file.open(QIODevice::ReadWrite | QIODevice::Truncate));
            // The host is this machine's own, so the pid looks as if it could be checked here, yet
            // it is above the highest pid Linux gives out. A check by pid would take the living
            // holder for dead.
            file.write(R"({"host":")" + ProjectLock::self().host.toUtf8() + R"(","pid":2147483000,"processStart":1})");
        }

        const QString reached = c.reach(package);
        {
            EditorSession& second = openSession(reached);
            ASSERT_TRUE(second.store().project());
            ASSERT_TRUE(second.readOnlyReason()) << "two writers on one project";
            EXPECT_TRUE(second.readOnlyReason()->contains(QStringLiteral("another window or program")))
                << second.readOnlyReason()->toStdString();
            rename(second, QStringLiteral("second writer"));
            EXPECT_FALSE(second.saveProject());
            m_clock.advance(EditorSession::kAutoSaveDelayMs);
            second.waitForBackgroundWork();
            EXPECT_EQ(savedName(readPackage()), QStringLiteral("held by the other process"));
            m_session.reset();
            JobRegistry::serial(QStringLiteral("oryn.session.writes")).waitForIdle();
        }

        // The other way round: this process writes, a second editor started now is refused.
        killHelper(holder, c.holderInOwnPidNamespace);
        EXPECT_FALSE(ProjectLock::isHeld(package)) << "a killed holder's lock goes with it";
        // The writer comes in by the case's path and the prober below by the package's own, so
        // both names must lead to the same lock.
        EditorSession& writer = openSession(reached);
        ASSERT_FALSE(writer.readOnlyReason())
            << "the lock a killed editor left is taken over: " << writer.readOnlyReason()->toStdString();
        QProcess prober;
        startHelper(prober, kProbeEnv, package, QStringLiteral("OneWriterPerProjectHolder.SaysWhetherItWrites"),
                    c.holderInOwnPidNamespace);
        EXPECT_EQ(awaitWord(prober, kSaid), "read-only") << prober.readAllStandardError().toStdString();
        // The prober reads no input and ends by itself, so it is waited for and not killed.
        ASSERT_TRUE(prober.waitForFinished(kWaitMs));
        rename(writer, QStringLiteral("after the crash"));
        ASSERT_TRUE(writer.saveProject());
        writer.waitForBackgroundWork();
        EXPECT_EQ(savedName(readPackage()), QStringLiteral("after the crash"));
        m_session.reset();
        JobRegistry::serial(QStringLiteral("oryn.session.writes")).waitForIdle();
        EXPECT_FALSE(QFile::exists(ProjectLock::lockPath(package))) << "closing lets go and leaves no lock behind";
        // Gives the folder its write permission back, without which the package could not be
        // removed from it at cleanup.
        QFile::setPermissions(shelf, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    if (!unshare)
        std::printf("no pid namespace here: a holder whose pid means nothing here is covered by the forged file\n");
}

TEST_F(ProjectLockEveryPath, APackageWhereNoLockCanBeMadeOpensReadOnlySayingWhy)
{
    writePackage(filmProject());
    // Something that is not a lock file stands at the lock's name.
    ASSERT_TRUE(QDir().mkpath(ProjectLock::lockPath(m_package)));
    EditorSession& session = openSession();
    ASSERT_TRUE(session.store().project());
    ASSERT_TRUE(session.readOnlyReason());
    // The whole message is compared, so a change to its wording has to be made here as well.
    EXPECT_EQ(*session.readOnlyReason(),
              QStringLiteral("This project cannot be locked for writing here: a folder stands where its lock file "
                             "goes. It is open here read-only: changes are not saved."));
    EXPECT_EQ(statusOf(session), *session.readOnlyReason());
    rename(session, QStringLiteral("unlocked edit"));
    EXPECT_FALSE(session.saveProject());
    m_clock.advance(EditorSession::kAutoSaveDelayMs);
    session.waitForBackgroundWork();
    // "c0" is the first clip's name in the film project as written above, so neither the refused
    // save nor the automatic one reached the document.
    EXPECT_EQ(savedName(readPackage()), QStringLiteral("c0"));
}
