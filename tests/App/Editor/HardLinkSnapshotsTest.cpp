// A hard-link snapshot of a package (what `cp -al`, `rsync --link-dest` and
// rsnapshot make: every file of the package given a second name in another
// folder) neither blocks the package's writer nor hides its recovery: the lock is
// never written through a link, a lock file with other names is replaced by a
// fresh one renamed into place, and every save replaces files by rename, so the
// snapshot keeps its bytes. Made while the editor is open, and after the editor
// was killed (SIGKILL), and removed afterwards.

#include "App/Editor/ReadOnlyFixture.h"
#include "Core/Engine/Project/ProjectLock.h"

#include <QDirIterator>
#include <QFile>
#include <QProcess>

#include <sys/stat.h>

using namespace oryn;
using namespace oryn::test;

namespace {

class HardLinkSnapshots : public ReadOnlyTest {
protected:
    QString snapshotPath() const { return m_dir->path() + QStringLiteral("/Snapshot/Film.orynproj"); }

    /// Makes the snapshot as backup tools do: the same files under a second name each.
    void snapshot()
    {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(snapshotPath()).absolutePath()));
        QProcess cp;
        cp.start(QStringLiteral("cp"), {QStringLiteral("-al"), m_package, snapshotPath()});
        ASSERT_TRUE(cp.waitForFinished(kWaitMs));
        ASSERT_EQ(cp.exitCode(), 0) << cp.readAllStandardError().toStdString();
        struct stat lock { };
        ASSERT_EQ(::stat(QFile::encodeName(ProjectLock::lockPath(snapshotPath())).constData(), &lock), 0);
        ASSERT_EQ(lock.st_nlink, 2u) << "the snapshot's lock is the package's file under a second name";
    }

    /// Every file of the folder at `root` (hidden ones too), by relative path, with its bytes.
    static QMap<QString, QByteArray> filesIn(const QString& root)
    {
        QMap<QString, QByteArray> files;
        QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile file(path);
            files.insert(QDir(root).relativeFilePath(path),
                         file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>"));
        }
        return files;
    }

    /// The first clip's name of the window's current timeline, as the package holds it.
    QString savedFirstClipName() const
    {
        const auto shown = m_session->store().currentTimeline();
        for (const Timeline& t : readPackage().timelines)
            if (shown && t.id == shown->id && !t.primaryStoryline.isEmpty())
                return t.primaryStoryline.first().name;
        return {};
    }

    /// Three edits, each saved: every one lands in the package.
    void threeSavesLand(const QString& tag)
    {
        for (int i = 1; i <= 3; ++i) {
            const QString name = QStringLiteral("%1 %2").arg(tag).arg(i);
            edit(name);
            ASSERT_TRUE(m_session->saveProject());
            settle();
            EXPECT_EQ(statusText().toStdString(), "Project saved.") << name.toStdString();
            EXPECT_EQ(savedFirstClipName().toStdString(), name.toStdString());
        }
        EXPECT_FALSE(m_session->readOnlyReason());
        EXPECT_FALSE(m_session->changesLostByClosing());
    }

    /// The package's lock is a file of its own, naming this process, and not the snapshot's.
    void lockIsThePackagesOwn()
    {
        struct stat lock { };
        struct stat theirs { };
        ASSERT_EQ(::stat(QFile::encodeName(ProjectLock::lockPath(m_package)).constData(), &lock), 0);
        EXPECT_EQ(lock.st_nlink, 1u);
        if (::stat(QFile::encodeName(ProjectLock::lockPath(snapshotPath())).constData(), &theirs) == 0) {
            EXPECT_NE(lock.st_ino, theirs.st_ino);
        }
        const auto holder = ProjectLock::holderOf(m_package);
        ASSERT_TRUE(holder);
        EXPECT_EQ(holder->pid, QCoreApplication::applicationPid());
    }
};

} // namespace

TEST_F(HardLinkSnapshots, ASnapshotMadeWhileTheEditorIsOpenNeitherStopsItsSavesNorChanges)
{
    writePackage(filmProject());
    EditorSession& session = openSession();
    ASSERT_FALSE(session.readOnlyReason());
    edit(QStringLiteral("before the snapshot"));
    ASSERT_TRUE(session.saveProject());
    settle();
    ASSERT_EQ(statusText(), QStringLiteral("Project saved."));

    ASSERT_NO_FATAL_FAILURE(snapshot());
    const QMap<QString, QByteArray> taken = filesIn(snapshotPath());
    ASSERT_TRUE(taken.contains(QLatin1String(ProjectLock::kFileName)));
    ASSERT_TRUE(taken.contains(QLatin1String(ProjectPackageStore::kFrameProjectFileName)));

    ASSERT_NO_FATAL_FAILURE(threeSavesLand(QStringLiteral("with the snapshot")));
    lockIsThePackagesOwn();
    EXPECT_EQ(filesIn(snapshotPath()), taken) << "the snapshot keeps the bytes it was made with";

    // Removed again, as a backup tool's rotation does.
    ASSERT_TRUE(QDir(QFileInfo(snapshotPath()).absolutePath()).removeRecursively());
    ASSERT_NO_FATAL_FAILURE(threeSavesLand(QStringLiteral("after the snapshot")));
    lockIsThePackagesOwn();
}

TEST_F(HardLinkSnapshots, ASnapshotOfAKilledEditorsPackageKeepsItsRecoveryAndItsWriter)
{
    writePackage(project({timeline(QStringLiteral("T1"), {clip(QStringLiteral("a"), 0, 30)}),
                          timeline(QStringLiteral("T2"), {clip(QStringLiteral("b"), 0, 30)})}));
    // Three steps, the second saved: the third is only in recovery when the editor dies.
    ASSERT_NO_FATAL_FAILURE(killEditorAfter(3));
    ASSERT_TRUE(QFile::exists(ProjectLock::lockPath(m_package))) << "the killed editor's lock stays behind";
    ASSERT_NO_FATAL_FAILURE(snapshot());
    const QMap<QString, QByteArray> taken = filesIn(snapshotPath());
    const QByteArray killedLock = taken.value(QLatin1String(ProjectLock::kFileName));
    ASSERT_FALSE(killedLock.isEmpty());

    restoreOfferedWorkAndSave(m_package, "the killed editor's unsaved step is offered");
    ASSERT_FALSE(HasFailure());
    EXPECT_EQ(readPackage().timelines.first().primaryStoryline.size(), 4) << "the recovered work is saved";
    ASSERT_NO_FATAL_FAILURE(threeSavesLand(QStringLiteral("recovered")));
    lockIsThePackagesOwn();
    EXPECT_EQ(filesIn(snapshotPath()), taken) << "the snapshot keeps the bytes it was made with";
    EXPECT_TRUE(ProjectLock::isHeld(m_package)) << "the fresh lock keeps a second editor out";

    ASSERT_TRUE(QDir(QFileInfo(snapshotPath()).absolutePath()).removeRecursively());
    ASSERT_NO_FATAL_FAILURE(threeSavesLand(QStringLiteral("after the snapshot")));
    lockIsThePackagesOwn();
}
