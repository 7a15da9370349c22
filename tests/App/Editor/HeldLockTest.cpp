// The project lock is only a lock while it is the file at its name in the package
// at its path: a writer whose lock is replaced, removed or left behind in a package
// moved away stops writing, keeps its work in recovery and says why; a file at the
// lock's name that has other names is never written through (a lock of its own
// takes the name); and the lock of the
// build before (beside the package) keeps out, and is kept out by, this one.

#include "App/Editor/ReadOnlyFixture.h"
#include "App/HubFeatures/AutoSaveStore.h"
#include "Core/Engine/Project/PackageCopy.h"
#include "Core/Store/History/TimelineHistoryArchive.h"
#include "Core/Store/RecoveryKey.h"
#include "Platform/Foundation/JsonCodec.h"
#include "support/OlderBuildLock.h"

#include <QFile>
#include <QProcess>

#include <functional>
#include <unistd.h>

using namespace oryn;
using namespace oryn::test;

namespace {

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString firstClipName(const Timeline& timeline)
{
    return timeline.primaryStoryline.isEmpty() ? QString() : timeline.primaryStoryline.first().name;
}

class HeldLock : public ReadOnlyTest {
protected:
    /// A second editor, in a process of its own, opens the package at `path`: what it says it is.
    QByteArray secondEditorOpens(const QString& path) { return childSays(path, "probe", "SaysWhetherItWrites"); }
    /// The same for an editor of the build before this one.
    QByteArray secondEditorOpensAsOlder(const QString& path)
    {
        return childSays(path, "older-probe", "OlderBuildOpens");
    }

    QByteArray childSays(const QString& path, const char* role, const char* test)
    {
        QProcess child;
        qputenv("ORYN_HELD_LOCK_PACKAGE", QFile::encodeName(path));
        startChild(child, role, test, "HeldLockChild");
        const QByteArray said = awaitLine(child, "said ");
        EXPECT_TRUE(child.waitForFinished(kWaitMs));
        EXPECT_EQ(child.exitCode(), 0) << child.readAllStandardOutput().toStdString();
        return said.mid(5);
    }
};

// Helper modes of the tests below, each run in a child process of its own.
class HeldLockChild : public ReadOnlyTest { };

} // namespace

TEST_F(HeldLockChild, SaysWhetherItWrites)
{
    if (!isRole("probe"))
        GTEST_SKIP() << "helper mode of the held-lock tests";
    EditorSession& session = openSession(QString::fromLocal8Bit(qgetenv("ORYN_HELD_LOCK_PACKAGE")));
    sayToParent(session.readOnlyReason() ? "said read-only" : "said writer");
    m_session.reset();
    settle();
}

TEST_F(HeldLockChild, HoldsTheOlderLock)
{
    if (!isRole("older-holder"))
        GTEST_SKIP() << "helper mode of the held-lock tests";
    OlderBuildLock lock(m_package);
    sayToParent(lock.isHeld() ? "said holding" : "said refused");
    heardFromParent();
}

TEST_F(HeldLockChild, OlderBuildOpens)
{
    if (!isRole("older-probe"))
        GTEST_SKIP() << "helper mode of the held-lock tests";
    OlderBuildLock lock(QString::fromLocal8Bit(qgetenv("ORYN_HELD_LOCK_PACKAGE")));
    sayToParent(lock.isHeld() ? "said writer" : "said read-only");
}

TEST_F(HeldLock, AWriterWhoseLockIsTakenFromUnderItStopsWritingAndKeepsItsWork)
{
    struct Case {
        const char* what;
        std::function<void()> disturb;
        /// What the banner gives as the reason.
        QString reason;
        /// Whether the folder the editor had open now stands beside the package
        /// (a copy stands at its path): its recovery stays with that folder.
        bool movedAside = false;
    };
    const QList<Case> cases{
        {"the lock file renamed over by a copy, as sync tools write",
         [this] {
             const QString lock = ProjectLock::lockPath(m_package);
             ASSERT_TRUE(QFile::copy(lock, lock + QStringLiteral(".synced")));
             ASSERT_EQ(::rename(QFile::encodeName(lock + QStringLiteral(".synced")).constData(),
                                QFile::encodeName(lock).constData()),
                       0);
         },
         QStringLiteral("its lock file was replaced by another file")},
        {"the lock file removed", [this] { ASSERT_TRUE(QFile::remove(ProjectLock::lockPath(m_package))); },
         QStringLiteral("its lock file was removed")},
        {"the package moved aside and copied back",
         [this] {
             const QString aside = m_package + QStringLiteral(" aside");
             ASSERT_TRUE(QDir().rename(m_package, aside));
             ASSERT_TRUE(PackageCopy::copyFolder(aside, m_package));
         },
         QStringLiteral("the project folder was moved or replaced"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writePackage(filmProject());
        m_defaults->setBool(QLatin1String(EditorSession::kCleanShutdownKey), true);
        EditorSession& first = openSession();
        ASSERT_FALSE(first.readOnlyReason());
        edit(QStringLiteral("saved by the first"));
        ASSERT_TRUE(first.saveProject());
        settle();
        ASSERT_EQ(statusText(), QStringLiteral("Project saved."));

        c.disturb();
        const QByteArray document = bytesOf(documentPath());
        edit(QStringLiteral("made after the lock went"));
        EXPECT_FALSE(first.saveProject());
        settle();
        ASSERT_TRUE(first.readOnlyReason());
        EXPECT_TRUE(first.readOnlyReason()->contains(c.reason)) << first.readOnlyReason()->toStdString();
        EXPECT_EQ(statusText(), *first.readOnlyReason());
        edit(QStringLiteral("made once read-only"));
        m_clock.advance(EditorSession::kAutoSaveDelayMs);
        settle();
        EXPECT_EQ(bytesOf(documentPath()), document) << "the first editor wrote the package after losing its lock";
        const auto lost = first.changesLostByClosing();
        ASSERT_TRUE(lost);
        EXPECT_TRUE(lost->contains(QStringLiteral("kept for recovery"))) << lost->toStdString();
        // Nothing keeps a second editor out any more: it is the writer now, and only it.
        EXPECT_EQ(secondEditorOpens(m_package), "writer");
        EXPECT_EQ(bytesOf(documentPath()), document);

        // The next launch (after a crash, say) offers what the first editor had.
        const auto kept = AutoSaveStore::latestSnapshot(RecoveryKey::of(first.store()));
        ASSERT_TRUE(kept);
        EXPECT_EQ(firstClipName(kept->timeline), QStringLiteral("made after the lock went"));
        EditorSession& next = reopen(true, c.movedAside ? m_package + QStringLiteral(" aside") : m_package);
        ASSERT_FALSE(next.readOnlyReason());
        ASSERT_TRUE(next.pendingRecovery());
        EXPECT_EQ(firstClipName(next.pendingRecovery()->timeline), QStringLiteral("made after the lock went"));
        next.discardRecovery();
        m_session.reset();
        settle();
        QDir(m_package).removeRecursively();
        QDir(m_package + QStringLiteral(" aside")).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(m_package));
    }
}

TEST_F(HeldLock, AFileWithOtherNamesAtTheLockNameIsNeverWrittenThrough)
{
    // A file at the lock's name that is also another file (a link to the document,
    // to a user's file) is replaced by a lock of its own, renamed into place: the
    // other name keeps its file and its bytes, and this window writes.
    struct Case {
        const char* what;
        /// The file the lock's name is made another name of.
        std::function<QString()> linked;
    };
    const QList<Case> cases{
        {"the package's own document", [this] { return documentPath(); }},
        {"a user's file outside the package",
         [this] {
             const QString mine = m_dir->path() + QStringLiteral("/notes.txt");
             QFile file(mine);
             EXPECT_TRUE(file.open(QIODevice::WriteOnly));
             file.write("the user's own notes\n");
             return mine;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writePackage(filmProject());
        const QString target = c.linked();
        QFile::remove(ProjectLock::lockPath(m_package));
        ASSERT_EQ(::link(QFile::encodeName(target).constData(),
                         QFile::encodeName(ProjectLock::lockPath(m_package)).constData()),
                  0);
        const QByteArray targetBytes = bytesOf(target);
        struct stat linkedBefore { };
        ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &linkedBefore), 0);

        EditorSession& session = openSession();
        ASSERT_TRUE(session.store().project()) << "the document still reads";
        ASSERT_FALSE(session.readOnlyReason()) << session.readOnlyReason()->toStdString();
        EXPECT_EQ(bytesOf(target), targetBytes) << "nothing was written through the link";
        struct stat linked { };
        struct stat lock { };
        ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &linked), 0);
        ASSERT_EQ(::stat(QFile::encodeName(ProjectLock::lockPath(m_package)).constData(), &lock), 0);
        EXPECT_EQ(linked.st_ino, linkedBefore.st_ino) << "the other name keeps its file";
        EXPECT_EQ(linked.st_nlink, 1u) << "the lock's name is a file of its own now";
        EXPECT_NE(lock.st_ino, linked.st_ino);
        EXPECT_EQ(lock.st_nlink, 1u);
        EXPECT_EQ(ProjectLock::holderOf(m_package)->pid, QCoreApplication::applicationPid());
        EXPECT_EQ(secondEditorOpens(m_package), "read-only") << "the fresh lock keeps others out";

        edit(QStringLiteral("saved"));
        ASSERT_TRUE(session.saveProject());
        settle();
        EXPECT_EQ(statusText(), QStringLiteral("Project saved."));
        if (target != documentPath()) {
            EXPECT_EQ(bytesOf(target), targetBytes);
        }
        m_session.reset();
        settle();
        EXPECT_FALSE(QFile::exists(ProjectLock::lockPath(m_package))) << "letting go removes the fresh lock only";
        EXPECT_TRUE(QFile::exists(target));
    }
}

TEST_F(HeldLock, AnOlderEditorHoldingTheProjectKeepsThisOneReadOnly)
{
    writePackage(filmProject());
    QProcess older;
    startChild(older, "older-holder", "HoldsTheOlderLock", "HeldLockChild");
    ASSERT_EQ(awaitLine(older, "said "), "said holding") << older.readAllStandardError().toStdString();
    ASSERT_TRUE(QFile::exists(ProjectLock::olderLockPath(m_package)));
    {
        EditorSession& session = openSession();
        ASSERT_TRUE(session.readOnlyReason());
        EXPECT_TRUE(session.readOnlyReason()->contains(QStringLiteral("process %1 on").arg(older.processId())))
            << session.readOnlyReason()->toStdString();
        EXPECT_FALSE(QFile::exists(ProjectLock::lockPath(m_package))) << "a read-only window makes no lock";
        edit(QStringLiteral("not saved"));
        EXPECT_FALSE(session.saveProject());
        m_session.reset();
        settle();
    }
    older.write("quit\n");
    ASSERT_TRUE(older.waitForFinished(kWaitMs));
    EXPECT_FALSE(QFile::exists(ProjectLock::olderLockPath(m_package)));
    EditorSession& session = openSession();
    EXPECT_FALSE(session.readOnlyReason()) << "once the older editor is gone, this one writes";
}

TEST_F(HeldLock, AnOlderEditorFindsThisOneHoldingTheProject)
{
    writePackage(filmProject());
    const QString link = m_dir->path() + QStringLiteral("/Film link.orynproj");
    ASSERT_TRUE(QFile::link(m_package, link));
    for (const QString& opened : {m_package, link}) {
        SCOPED_TRACE(opened.toStdString());
        EditorSession& session = openSession(opened);
        ASSERT_FALSE(session.readOnlyReason());
        // The older build looks beside the path it is given: the one this editor was
        // opened by, and the package's own, are both taken.
        for (const QString& reached : {m_package, opened})
            EXPECT_EQ(secondEditorOpensAsOlder(reached), "read-only") << reached.toStdString();
        m_session.reset();
        settle();
        EXPECT_FALSE(QFile::exists(ProjectLock::olderLockPath(m_package)));
        EXPECT_FALSE(QFile::exists(ProjectLock::olderLockPath(link)));
        EXPECT_FALSE(QFile::exists(ProjectLock::lockPath(m_package)));
    }
}

TEST_F(HeldLock, AnOlderEditorsLockLeftByACrashIsTakenOver)
{
    writePackage(filmProject());
    ProjectLockHolder gone = ProjectLock::self();
    gone.pid = 2147483000;
    QFile left(ProjectLock::olderLockPath(m_package));
    ASSERT_TRUE(left.open(QIODevice::WriteOnly));
    left.write(OlderBuildLock::holderText(gone));
    left.close();
    EditorSession& session = openSession();
    ASSERT_FALSE(session.readOnlyReason()) << session.readOnlyReason()->toStdString();
    const auto named = parseJson(bytesOf(ProjectLock::olderLockPath(m_package)));
    ASSERT_TRUE(named && named->is_object() && named->contains("pid"));
    EXPECT_EQ((*named)["pid"].get<qint64>(), QCoreApplication::applicationPid()) << "the lock names its new holder";
    EXPECT_EQ(secondEditorOpensAsOlder(m_package), "read-only");
}

TEST_F(HeldLock, EveryWriteOfTheSessionAsksWhetherItStillHoldsItsLock)
{
    writePackage(filmProject());
    EditorSession& session = openSession();
    ASSERT_FALSE(session.readOnlyReason());
    const Timeline timeline = *session.store().currentTimeline();
    ASSERT_TRUE(TimelineHistoryArchive::store(m_package, QStringLiteral("before"), timeline));

    ASSERT_TRUE(QFile::remove(ProjectLock::lockPath(m_package)));
    // Not a save: a timeline kept in the package's history, and a recovery copy.
    EXPECT_FALSE(TimelineHistoryArchive::store(m_package, QStringLiteral("after"), timeline));
    EXPECT_FALSE(AutoSaveStore::writeSnapshot(session.store().project()->id, timeline));
    // The window learns it on its next turn of the event loop.
    QCoreApplication::sendPostedEvents();
    settle();
    ASSERT_TRUE(session.readOnlyReason());
    EXPECT_TRUE(session.readOnlyReason()->contains(QStringLiteral("its lock file was removed")))
        << session.readOnlyReason()->toStdString();
    EXPECT_EQ(statusText(), *session.readOnlyReason());
    EXPECT_FALSE(session.saveProject());
    EXPECT_EQ(secondEditorOpens(m_package), "writer");
}
