// A killed editor's work follows its package wherever the package goes: moved
// within its file system or to another and back, restored from a tar archive,
// replaced by its own copy, its disk mounted again under another device number.
// A copy beside its original keeps recovery of its own, and neither is offered
// the other's. Each case kills a real editor (a child process, SIGKILL) and opens
// each package as the next launch does.

#include "App/Editor/ReadOnlyFixture.h"
#include "App/HubFeatures/AutoSaveStore.h"
#include "Core/Store/RecoveryKey.h"
#include "Platform/Foundation/AtomicFile.h"

#include <QProcess>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <functional>

using namespace oryn;
using namespace oryn::test;

namespace {

/// A small ext4 disk in an image file, mounted through a loop device: unmounted
/// and mounted again through another loop device, its folders keep their inodes
/// and birth times under another device number. Needs root and loop devices; says
/// why not when it cannot.
class LoopDisk {
public:
    // Stores the two paths and touches nothing on disk. The mount point has to exist as a folder
    // before mount() is called, since mounting does not create it.
    LoopDisk(QString image, QString mountPoint)
        : m_image(std::move(image))
        , m_mountPoint(std::move(mountPoint))
    {
    }
    // Unmounts first and detaches afterwards, because a loop device stays in use for as long as
    // its file system is mounted. After a mount() that gave up early, m_mounted is false and the
    // list holds just what was attached, so there may be nothing to undo.
    ~LoopDisk()
    {
        // Lazily when something still holds a file there: no mount outlives the test.
        if (m_mounted && !run(QStringLiteral("umount"), {m_mountPoint}))
            run(QStringLiteral("umount"), {QStringLiteral("-l"), m_mountPoint});
        for (const QString& device : m_devices)
            run(QStringLiteral("losetup"), {QStringLiteral("-d"), device});
    }
    /// Makes the disk and mounts it; empty, or why it could not.
    QString mount()
    {
        // Checked before anything is created, so a run without root returns its reason and leaves
        // no image file behind.
        if (::geteuid() != 0)
            return QStringLiteral("mounting needs root");
        QFile image(m_image);
        // Opening for writing empties an image left at this path, and resize then extends it to 32
        // * 1024 * 1024 = 33,554,432 bytes, the size mkfs.ext4 finds and fills.
        if (!image.open(QIODevice::WriteOnly) || !image.resize(32 * 1024 * 1024))
            return QStringLiteral("the disk image could not be made");
        image.close();
        if (!run(QStringLiteral("mkfs.ext4"), {QStringLiteral("-q"), m_image}))
            return QStringLiteral("mkfs.ext4 did not run");
        return attachAndMount();
    }
    /// Unmounts the disk and mounts it again through another loop device.
    QString remount()
    {
        // A plain unmount, not a lazy one: the disk must really be released before it is mounted
        // again. On failure m_mounted stays true, so the destructor still tries, with its lazy
        // fallback.
        if (!run(QStringLiteral("umount"), {m_mountPoint}))
            return QStringLiteral("umount failed");
        m_mounted = false;
        // Needs a mount() that succeeded, as the list must not be empty here. For example [loop0]
        // becomes [loop0, loop1] while both are attached, and [loop1] once the earlier one is
        // dropped.
        const QString earlier = m_devices.last();
        // Attached while the first device still is, so it is another one.
        const QString why = attachAndMount();
        // Done whether or not the second mount worked, and why is returned after it, so the
        // earlier device is not left attached when remounting fails.
        run(QStringLiteral("losetup"), {QStringLiteral("-d"), earlier});
        m_devices.removeOne(earlier);
        return why;
    }

private:
    QString attachAndMount()
    {
        QByteArray device;
        // losetup picks the first free device with -f and prints its name with --show; that
        // printed name is the one way this code learns which device it got.
        if (!run(QStringLiteral("losetup"), {QStringLiteral("-f"), QStringLiteral("--show"), m_image}, &device))
            return QStringLiteral("no loop device could be attached");
        // The output ends in a newline, which trimmed() removes. The device is recorded before the
        // mount is tried, so the destructor detaches it even when the mount is refused.
        m_devices.append(QString::fromLocal8Bit(device.trimmed()));
        if (!run(QStringLiteral("mount"), {m_devices.last(), m_mountPoint}))
            return QStringLiteral("mount was refused");
        m_mounted = true;
        // mkfs.ext4 puts this folder at the top of a new disk. The top of the disk is the package
        // folder itself here, so it is removed to leave just the package's own files; after a
        // remount it is already gone.
        QDir(m_mountPoint + QStringLiteral("/lost+found")).removeRecursively();
        return {};
    }
    // Runs a program to its end and returns true for a normal exit with code 0. A program that
    // cannot be started, crashes, or exceeds ten minutes (600,000 ms) gives false, and output is
    // then left untouched.
    static bool run(const QString& program, const QStringList& arguments, QByteArray* output = nullptr)
    {
        QProcess process;
        process.start(program, arguments);
        if (!process.waitForFinished(600'000) || process.exitStatus() != QProcess::NormalExit || process.exitCode())
            return false;
        if (output)
            *output = process.readAllStandardOutput();
        return true;
    }

    QString m_image;
    QString m_mountPoint;
    // Loop devices currently attached by this object, newest last; remount() relies on that order.
    QStringList m_devices;
    bool m_mounted = false;
};

// Fixture whose helpers form one sequence: writeAt makes a package, killEditorOn leaves unsaved
// work behind, move, copy or shell relocates the package, and offeredClipsAt opens it and turns
// the outcome into one number to compare.
class RecoveryFollowsThePackage : public ReadOnlyTest {
protected:
    QString root() const { return m_dir->path(); }
    /// Where the killed editors work (TwoProcessChild.EditsUntilKilled opens it).
    QString editorsPlace() const { return root() + QStringLiteral("/Film.orynproj"); }
    QString copyPlace() const { return root() + QStringLiteral("/Film copy.orynproj"); }

    // Both timelines start with one clip, so after n steps of the killed editor each has 1 + n.
    static Project twoTimelines(const QString& firstClip = QStringLiteral("a"))
    {
        return project({timeline(QStringLiteral("T1"), {clip(firstClip, 0, 30)}),
                        timeline(QStringLiteral("T2"), {clip(QStringLiteral("b"), 0, 30)})});
    }
    static void writeAt(const QString& package, const Project& p)
    {
        // Succeeds when the folder already exists, which lets a package be written straight into
        // the top of a mounted disk.
        QDir().mkpath(package);
        // A failed ASSERT returns from this helper and not from the case that called it; the loop
        // at the end of the test looks for such failures after each case.
        ASSERT_TRUE(ProjectPackageStore::write(p, package + QStringLiteral("/nle_project.json")));
    }
    // Starts the program directly, with no command interpreter between, so a path with a space
    // such as "Film copy.orynproj" stays one argument without quoting.
    static void shell(const QString& program, const QStringList& arguments)
    {
        QProcess process;
        process.start(program, arguments);
        ASSERT_TRUE(process.waitForFinished(kWaitMs));
        ASSERT_EQ(process.exitCode(), 0) << program.toStdString() << ": "
                                         << process.readAllStandardError().toStdString();
    }
    /// `mv`, which copies and removes across file systems as a file manager does.
    static void move(const QString& from, const QString& to)
    {
        // mv does not make missing parents, such as the Archive folder of the first case.
        QDir().mkpath(QFileInfo(to).absolutePath());
        // With -T the destination is taken as the package's new name. Without it, a folder already
        // standing there would receive the package inside itself.
        ASSERT_NO_FATAL_FAILURE(shell(QStringLiteral("mv"), {QStringLiteral("-T"), from, to}));
    }
    static void copy(const QString& from, const QString& to)
    {
        // The destination must not exist yet, or cp would put the copy inside it. With -a the
        // files keep their times and modes, while the folders and files themselves are new ones
        // with inodes of their own.
        ASSERT_NO_FATAL_FAILURE(shell(QStringLiteral("cp"), {QStringLiteral("-a"), from, to}));
    }
    static quint64 deviceOf(const QString& path)
    {
        // stat follows links, so this is the device of the folder a link leads to. A path that
        // cannot be examined gives 0.
        struct stat st { };
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? quint64(st.st_dev) : 0;
    }
    /// A real editor over `package` makes `steps` edits and is killed. It opens the
    /// package through a link at the editor's place, so that it works on the
    /// package's own folder at its own path; a package standing at the editor's
    /// place waits aside meanwhile (a rename, which keeps its folder).
    void killEditorOn(const QString& package, int steps)
    {
        if (package == editorsPlace()) {
            ASSERT_NO_FATAL_FAILURE(killEditorAfter(steps));
            return;
        }
        // For the copy this runs as follows: Film.orynproj is renamed to waiting.orynproj, a link
        // named Film.orynproj leads to "Film copy.orynproj", the editor runs and is killed, the
        // link is removed, and the waiting package gets its name back.
        const QString aside = root() + QStringLiteral("/waiting.orynproj");
        const bool occupied = QFileInfo::exists(editorsPlace());
        if (occupied) {
            ASSERT_TRUE(QDir().rename(editorsPlace(), aside));
        }
        ASSERT_TRUE(QFile::link(package, editorsPlace()));
        ASSERT_NO_FATAL_FAILURE(killEditorAfter(steps));
        // Removing a link leaves the folder it leads to alone. It has to go before the rename
        // below, which needs the name to be free.
        ASSERT_TRUE(QFile::remove(editorsPlace()));
        if (occupied) {
            ASSERT_TRUE(QDir().rename(aside, editorsPlace()));
        }
    }
    /// A new launch after the crash opens `package`: the clips per timeline that
    /// Restore gives, or -1 when nothing is offered.
    int offeredClipsAt(const QString& package)
    {
        // The session of an earlier call is closed and settled first, so that it does not hold the
        // package while this one opens it.
        m_session.reset();
        settle();
        useFolder(root());
        // Set again on every call, because a case may open two packages in turn and the second
        // must also be opened as after a crash, although the session before it was closed
        // normally.
        m_defaults->setBool(QLatin1String(EditorSession::kCleanShutdownKey), false);
        EditorSession& session = openSession(package);
        session.waitForBackgroundWork();
        EXPECT_FALSE(session.readOnlyReason()) << package.toStdString();
        const auto offer = session.pendingRecovery();
        int clips = -1;
        if (offer)
            session.restoreRecoverySnapshot(*offer);
        // With no offer the list is empty, the loop below does not run, and the result stays -1.
        // That keeps "nothing offered" apart from an offer with any number of clips, including
        // none.
        const QList<Timeline> restored = offer ? session.store().project()->timelines : QList<Timeline>();
        for (const Timeline& t : restored) {
            // The first timeline is compared with nothing, as clips is still -1; the next must
            // have the same count. After three steps T1 sets 4 and T2 has to match it.
            EXPECT_TRUE(clips == -1 || clips == t.primaryStoryline.size()) << "each step added a clip to both";
            clips = int(t.primaryStoryline.size());
        }
        // Closed before returning, since callers go on to open another package or delete this one.
        m_session.reset();
        settle();
        return clips;
    }
    /// Folders of another file system than the test's, for the moves that leave it;
    /// empty when this machine has none at hand.
    QString otherFileSystem()
    {
        // Made on first use and then shared by all cases of the test, so a case that leaves a
        // package here removes it itself. The folder is deleted along with the fixture.
        if (!m_other)
            m_other = std::make_unique<QTemporaryDir>(QStringLiteral("/dev/shm/oryn-other-fs-XXXXXX"));
        // Comparing device numbers tells whether a move really leaves the file system: if the
        // test's own folder is on the same one, mv would just rename, and the case would prove
        // nothing new.
        if (!m_other->isValid() || deviceOf(m_other->path()) == deviceOf(root()))
            return {};
        return m_other->path();
    }
    std::unique_ptr<QTemporaryDir> m_other;
};

} // namespace

// After three steps the package file holds 3 clips per timeline, from the save in step 2, and the
// fourth exists just in the recovery data. A result of 4 therefore shows that the recovery was
// found, and -1 that it was not offered.
TEST_F(RecoveryFollowsThePackage, EachOperationWithAKilledEditorAndWhatEachPackageOffers)
{
    // Three steps (the second saved) leave 4 clips per timeline to restore; one step leaves 2.
    const QString original = editorsPlace();
    struct Case {
        const char* what;
        /// Runs the case; an empty string, or why this machine cannot.
        std::function<QString()> run;
    };
    // The lambdas capture by reference and run further down in this same function, while original
    // and the fixture are still alive.
    const QList<Case> cases = {
        {"moved within its file system",
         [&] {
             writeAt(original, twoTimelines());
             killEditorOn(original, 3);
             const QString moved = root() + QStringLiteral("/Archive/Film.orynproj");
             move(original, moved);
             EXPECT_EQ(offeredClipsAt(moved), 4);
             return QString();
         }},
        {"moved to another file system",
         [&] {
             const QString other = otherFileSystem();
             if (other.isEmpty())
                 return QStringLiteral("no second file system at hand");
             writeAt(original, twoTimelines());
             killEditorOn(original, 3);
             const QString moved = other + QStringLiteral("/Film.orynproj");
             // Across file systems mv copies and then deletes, so the package arrives as a new
             // folder with another inode on another device, and its path differs too.
             move(original, moved);
             EXPECT_EQ(offeredClipsAt(moved), 4);
             QDir(moved).removeRecursively();
             return QString();
         }},
        {"moved to another file system and back",
         [&] {
             const QString other = otherFileSystem();
             if (other.isEmpty())
                 return QStringLiteral("no second file system at hand");
             writeAt(original, twoTimelines());
             killEditorOn(original, 3);
             move(original, other + QStringLiteral("/Film.orynproj"));
             // The package is back at its old path, but as a newly created folder: the path
             // matches again while the inode need not.
             move(other + QStringLiteral("/Film.orynproj"), original);
             EXPECT_EQ(offeredClipsAt(original), 4);
             return QString();
         }},
        {"restored from a tar archive in its place",
         [&] {
             writeAt(original, twoTimelines());
             killEditorOn(original, 3);
             const QString archive = root() + QStringLiteral("/backup.tar");
             // -C makes the archive hold the relative name Film.orynproj, so it can be unpacked
             // under any folder, as the next case does.
             shell(QStringLiteral("tar"),
                   {QStringLiteral("-cf"), archive, QStringLiteral("-C"), root(), QStringLiteral("Film.orynproj")});
             EXPECT_TRUE(QDir(original).removeRecursively());
             shell(QStringLiteral("tar"), {QStringLiteral("-xf"), archive, QStringLiteral("-C"), root()});
             EXPECT_EQ(offeredClipsAt(original), 4);
             return QString();
         }},
        {"restored from a tar archive to another folder",
         [&] {
             writeAt(original, twoTimelines());
             killEditorOn(original, 3);
             const QString archive = root() + QStringLiteral("/backup.tar");
             shell(QStringLiteral("tar"),
                   {QStringLiteral("-cf"), archive, QStringLiteral("-C"), root(), QStringLiteral("Film.orynproj")});
             // The original is gone before the archive is unpacked elsewhere, which makes the
             // unpacked package its successor. Where the original still stands, a copy is expected
             // to be offered nothing.
             EXPECT_TRUE(QDir(original).removeRecursively());
             QDir().mkpath(root() + QStringLiteral("/Archive"));
             shell(QStringLiteral("tar"),
                   {QStringLiteral("-xf"), archive, QStringLiteral("-C"), root() + QStringLiteral("/Archive")});
             EXPECT_EQ(offeredClipsAt(root() + QStringLiteral("/Archive/Film.orynproj")), 4);
             return QString();
         }},
        {"replaced by its own copy",
         [&] {
             writeAt(original, twoTimelines());
             killEditorOn(original, 3);
             const QString fresh = root() + QStringLiteral("/Film.orynproj.new");
             // The copy is made while the original exists and takes its name after the original is
             // deleted, so the folder that ends up at the old path is a different one.
             copy(original, fresh);
             EXPECT_TRUE(QDir(original).removeRecursively());
             move(fresh, original);
             EXPECT_EQ(offeredClipsAt(original), 4);
             return QString();
         }},
        {"its disk mounted again under another device number",
         [&] {
             // The disk is mounted at the editor's place itself, so the package folder is the top
             // of the file system. Being local, the disk is unmounted when the case returns,
             // before the next case clears that path.
             LoopDisk disk(root() + QStringLiteral("/disk.img"), original);
             QDir().mkpath(original);
             if (QString why = disk.mount(); !why.isEmpty())
                 return why;
             writeAt(original, twoTimelines());
             const quint64 before = deviceOf(original);
             killEditorOn(original, 3);
             if (QString why = disk.remount(); !why.isEmpty())
                 return why;
             EXPECT_NE(deviceOf(original), before) << "mounted under another device number";
             EXPECT_EQ(offeredClipsAt(original), 4);
             return QString();
         }},
        {"a copy beside its original, each edited and killed",
         [&] {
             writeAt(original, twoTimelines());
             // Copied before either is edited, so both carry the same project id and the same
             // saved content, and just the number of steps tells their work apart: 1 + 1 = 2 clips
             // against 1 + 3 = 4.
             copy(original, copyPlace());
             killEditorOn(original, 3);
             killEditorOn(copyPlace(), 1);
             EXPECT_EQ(offeredClipsAt(copyPlace()), 2) << "the copy's own work, not the original's";
             // Checked second on purpose of order: by now the copy has been opened and restored,
             // and the original's work must have survived that as well.
             EXPECT_EQ(offeredClipsAt(original), 4) << "the copy's work hides nothing of the original's";
             return QString();
         }},
        {"a copy made beside it after the crash",
         [&] {
             writeAt(original, twoTimelines());
             killEditorOn(original, 3);
             copy(original, copyPlace());
             EXPECT_EQ(offeredClipsAt(copyPlace()), -1) << "the original is there: its work stays its own";
             EXPECT_EQ(offeredClipsAt(original), 4);
             return QString();
         }},
        {"a copy beside its original, both moved to another file system and back",
         [&] {
             const QString other = otherFileSystem();
             if (other.isEmpty())
                 return QStringLiteral("no second file system at hand");
             writeAt(original, twoTimelines());
             copy(original, copyPlace());
             killEditorOn(original, 3);
             killEditorOn(copyPlace(), 1);
             // Each package goes away and returns before the other starts, so the original is
             // absent for a while as its copy stands beside the empty place.
             for (const QString& package : {original, copyPlace()}) {
                 const QString away = other + u'/' + QFileInfo(package).fileName();
                 move(package, away);
                 move(away, package);
             }
             EXPECT_EQ(offeredClipsAt(copyPlace()), 2);
             EXPECT_EQ(offeredClipsAt(original), 4);
             return QString();
         }},
        {"a copy beside its original, both moved to another file system",
         [&] {
             const QString other = otherFileSystem();
             if (other.isEmpty())
                 return QStringLiteral("no second file system at hand");
             writeAt(original, twoTimelines());
             copy(original, copyPlace());
             killEditorOn(original, 3);
             killEditorOn(copyPlace(), 1);
             for (const QString& package : {original, copyPlace()})
                 move(package, other + u'/' + QFileInfo(package).fileName());
             EXPECT_EQ(offeredClipsAt(other + u'/' + QFileInfo(copyPlace()).fileName()), 2);
             EXPECT_EQ(offeredClipsAt(other + u'/' + QFileInfo(original).fileName()), 4);
             for (const QString& package : {original, copyPlace()})
                 QDir(other + u'/' + QFileInfo(package).fileName()).removeRecursively();
             return QString();
         }},
        {"the original moved aside beside its copy put in its place",
         [&] {
             writeAt(original, twoTimelines());
             killEditorOn(original, 3);
             const QString aside = root() + QStringLiteral("/Film old");
             // A rename keeps the folder, so the original lives on under "Film old" and the copy
             // at the old path is a new folder. The path alone would point to the wrong one of the
             // two.
             EXPECT_TRUE(QDir().rename(original, aside));
             copy(aside, original);
             EXPECT_EQ(offeredClipsAt(original), -1) << "the original is still there, under another name";
             EXPECT_EQ(offeredClipsAt(aside), 4);
             // This name is not among those the loop clears between cases, so the case removes it.
             QDir(aside).removeRecursively();
             return QString();
         }},
        {"kept by project id alone by an earlier build, then moved to another file system",
         [&] {
             const QString other = otherFileSystem();
             if (other.isEmpty())
                 return QStringLiteral("no second file system at hand");
             writeAt(original, twoTimelines());
             killEditorOn(original, 3);
             // The key is worked out from the project id and the package's path, so it is taken
             // while the package is still where the editor ran. The recovery folder and the
             // journal are then both renamed from that key to the bare id, as a pair.
             const QString key = RecoveryKey::of(QStringLiteral("PROJECT-1"), original);
             const QString legacy = *AutoSaveStore::recoveryDirPath(QStringLiteral("PROJECT-1"));
             EXPECT_TRUE(QDir().rename(*AutoSaveStore::recoveryDirPath(key), legacy));
             EXPECT_TRUE(QFile::rename(*CrashSafeUndoLog::replayFilePath(key),
                                       *CrashSafeUndoLog::replayFilePath(QStringLiteral("PROJECT-1"))));
             const QString moved = other + QStringLiteral("/Film.orynproj");
             move(original, moved);
             EXPECT_EQ(offeredClipsAt(moved), 4);
             QDir(moved).removeRecursively();
             return QString();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_session.reset();
        settle();
        // The cases share one project id, so recovery data left by one could be offered in the
        // next and give a false 4. The session is closed first, so that nothing is still writing
        // into these folders.
        for (const QString& folder : {QStringLiteral("data"), QStringLiteral("undo"), QStringLiteral("Archive")})
            QDir(root() + u'/' + folder).removeRecursively();
        for (const QString& package : {editorsPlace(), copyPlace()})
            QDir(package).removeRecursively();
        const QString skipped = c.run();
        // A case that cannot run is noted by name and the loop goes on, so one missing facility
        // does not skip the remaining cases.
        if (!skipped.isEmpty())
            std::printf("[ NOTE ] %s: not run here: %s\n", c.what, qPrintable(skipped));
        // Catches a failed ASSERT from inside the helpers, which ended just the helper. Failed
        // EXPECT checks do not stop the loop, so the later cases still report.
        if (HasFatalFailure())
            return;
    }
}
