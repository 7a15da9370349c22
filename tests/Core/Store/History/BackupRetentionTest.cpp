/*
 * Tests what the history stores keep, delete and refuse to write. Retention is run on a real, very
 * small drive, so that media stops fitting and the last backup that has it must outlive the usual
 * limit. The clean-up test plants leftover temporary files next to similar names and restarts the
 * store to see which go. The last test points a package's history out of the package and expects
 * snapshots and checkpoints to write nothing there. Backups, snapshots and checkpoints finish in
 * the event loop, so each has to be waited for before its result is read.
 */
#include "Core/Store/History/BackupFileName.h"
#include "Core/Store/History/BackupFixture.h"
#include "Core/Store/History/CheckpointStore.h"
#include "Core/Store/History/ProjectSnapshotStore.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/mount.h>

namespace oryn {
namespace {

using test::BackupFixture;
using test::sample;

void writeFile(const QString& path, qsizetype bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(QByteArray(bytes, 'm')), bytes);
}

// Swaps the ending for " Media": "a.timeline.json" gives "a Media". It cuts a fixed number of
// characters, so it suits uncompressed backups only; a path ending in .gz would be cut in the
// wrong place.
QString mediaFolder(const QString& backup)
{
    QString base = backup;
    base.chop(QStringLiteral(".timeline.json").size());
    return base + QStringLiteral(" Media");
}

/// A small tmpfs of its own, so "the backup drive is full" is real; unmounted at the end.
struct SmallDrive {
    QTemporaryDir point;
    bool mounted = false;
    explicit SmallDrive(const char* size)
    {
        const QByteArray options = QByteArray("size=") + size;
        // Mounting needs privileges that many machines don't give a test, so a failure is
        // remembered here and the caller decides to skip.
        mounted = point.isValid()
            && ::mount("tmpfs", QFile::encodeName(point.path()).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                       options.constData())
                == 0;
    }
    // This body runs before the point member is destroyed, so the drive is off the folder by the
    // time the folder is deleted. MNT_DETACH lets the unmount succeed even with a file on it still
    // open.
    ~SmallDrive()
    {
        if (mounted)
            ::umount2(QFile::encodeName(point.path()).constData(), MNT_DETACH);
    }
};

TEST(BackupRetention, TheLastBackupHoldingTheMediaOutlivesBackupsThatHadNoRoomForIt)
{
    // Declared ahead of the fixture and so destroyed after it: the store is gone before its drive
    // is unmounted.
    SmallDrive drive("1m");
    if (!drive.mounted)
        GTEST_SKIP() << "cannot mount a tmpfs here; needs root with the mount capability";
    BackupFixture f;
    BackupConfig config = f.store->config();
    config.destination = BackupDestination::external;
    config.customPath = drive.point.path();
    config.compressBackups = false;
    config.includeMedia = true;
    // The limit that the test later exceeds on purpose, by one backup.
    config.maxBackups = 2;
    f.store->setConfig(config);
    // The media lives on another drive, so it is copied, not linked.
    QDir().mkpath(f.root + QStringLiteral("/media"));
    const QString clip = f.root + QStringLiteral("/media/shot.mov");
    // 200 KiB fits on the 1 MiB drive, so this first backup is complete.
    writeFile(clip, 200 * 1024);
    BackupRequest r = f.request(f.project(), sample(1));
    r.mediaPaths = {clip};
    f.store->backup(r);
    f.settle();
    ASSERT_EQ(f.store->allEntries().size(), 1);
    ASSERT_FALSE(f.failures.last()) << f.messages.last().toStdString();
    // A copy of the entry, so its id and path can still be checked after the store has dropped it.
    const BackupEntry withMedia = f.store->allEntries()[0];
    ASSERT_TRUE(QFileInfo::exists(mediaFolder(withMedia.filePath) + QStringLiteral("/shot.mov")));

    // The media outgrew the drive: each later backup has its timeline only.
    writeFile(clip, 4 * 1024 * 1024);
    for (int i = 0; i < 3; ++i) {
        f.store->backup(r);
        f.settle();
        ASSERT_TRUE(f.messages.last().startsWith(u"Backed up “Demo” without its media: "))
            << f.messages.last().toStdString();
        // The timeline was saved, but the missing media still makes this a failure, so the user
        // isn't left thinking that the backup is complete.
        EXPECT_TRUE(f.failures.last());
    }
    const QList<BackupEntry> kept = f.store->entries(f.project().id);
    // The two newest, and the one backup that still holds the media.
    ASSERT_EQ(kept.size(), 3);
    // Entries run from newest to oldest, which puts the first backup last. By count alone it would
    // have been dropped when the third was made.
    EXPECT_EQ(kept.last().id, withMedia.id);
    EXPECT_TRUE(QFileInfo::exists(withMedia.filePath));
    QFile copy(mediaFolder(withMedia.filePath) + QStringLiteral("/shot.mov"));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    // Still the old 200 KiB although the source has since grown to 4 MiB, so the later backups did
    // not touch the copy.
    EXPECT_EQ(copy.size(), 200 * 1024);
    // A backup without its media leaves no part of it that could pass for it.
    for (qsizetype i = 0; i + 1 < kept.size(); ++i)
        EXPECT_FALSE(QFileInfo::exists(mediaFolder(kept[i].filePath))) << i;

    // Once a new backup holds the media again, the old one goes as any other would.
    writeFile(clip, 100 * 1024);
    // The source is now 100 KiB, which fits beside the 200 KiB copy still on the drive. The old
    // copy therefore needn't be deleted to make room, and it goes only once the new one exists.
    f.store->backup(r);
    f.settle();
    EXPECT_FALSE(f.failures.last()) << f.messages.last().toStdString();
    // The new complete backup and the newest one without media. The limit of two applies again.
    EXPECT_EQ(f.store->entries(f.project().id).size(), 2);
    EXPECT_FALSE(QFileInfo::exists(withMedia.filePath));
    EXPECT_FALSE(QFileInfo::exists(mediaFolder(withMedia.filePath)));
}

TEST(BackupRetention, TemporaryFilesOfKilledBackupsAreSweptAtTheNextStart)
{
    BackupFixture f;
    f.useLocalFolder();
    const BackupProject p = f.project();
    f.backUp(p, sample(1));
    ASSERT_EQ(f.store->allEntries().size(), 1);
    // The path of a completed backup, which the sweep must leave alone.
    const QString finished = f.store->allEntries()[0].filePath;
    // What backups killed mid-write leave, beside files that are not ours to remove.
    const QString ours[] = {QStringLiteral(".Demo_2026-01-01T00-00-00Z.timeline.json.oryn-partial-00000001x2y3z"),
                            QStringLiteral(".Demo_2026-01-01T00-00-01Z.timeline.json.gz.oryn-partial-aaaaaaaaaaaaa")};
    // Each name misses the pattern in one way: the first is not a backup's name, the second has
    // capitals and a dot in its suffix, the third lacks the leading dot, and the fourth has
    // another marker. A looser match would delete a user's files.
    const QString others[] = {QStringLiteral(".notes.txt.oryn-partial-00000001x2y3z"),
                              QStringLiteral(".Demo_2026-01-01T00-00-00Z.timeline.json.oryn-partial-NOT.ours"),
                              QStringLiteral("Demo_2026-01-01T00-00-00Z.timeline.json.oryn-partial-00000001x2y3z"),
                              QStringLiteral(".Demo_2026-01-01T00-00-00Z.timeline.json.save-1x2y3z")};
    for (const QString& name : ours)
        writeFile(QDir(f.local).filePath(name), 4096);
    for (const QString& name : others)
        writeFile(QDir(f.local).filePath(name), 16);
    // The same in the folder beside the package, swept when a backup goes there.
    BackupConfig config = f.store->config();
    config.destination = BackupDestination::sidecar;
    f.store->setConfig(config);
    // Created by hand because no backup has gone to this folder yet.
    const QString sidecar = *f.store->folderFor(p);
    QDir().mkpath(sidecar);
    writeFile(QDir(sidecar).filePath(ours[0]), 4096);

    // Starting up sweeps the local folder even though the destination is now the sidecar.
    f.reopen();
    for (const QString& name : ours)
        EXPECT_FALSE(QFileInfo::exists(QDir(f.local).filePath(name))) << name.toStdString();
    for (const QString& name : others)
        EXPECT_TRUE(QFileInfo::exists(QDir(f.local).filePath(name))) << name.toStdString();
    EXPECT_TRUE(QFileInfo::exists(finished));
    // The backup beside the package triggers the sweep there, so that leftover is checked after
    // this call and not after the restart.
    f.backUp(p, sample(2));
    EXPECT_FALSE(QFileInfo::exists(QDir(sidecar).filePath(ours[0])));
    // The list covers both destinations: the first backup in the local folder and this one beside
    // the package.
    EXPECT_EQ(f.store->allEntries().size(), 2);
}

/// Snapshots and checkpoints of a received package whose history folder (or its
/// metadata folder) is a link to a folder elsewhere.
TEST(BackupRetention, NothingOfAHistoryIsWrittenThroughALinkOutOfThePackage)
{
    enum class Linked { history, metadata };
    enum class Kind { snapshot, checkpoint };
    for (const Linked linked : {Linked::history, Linked::metadata}) {
        for (const Kind kind : {Kind::snapshot, Kind::checkpoint}) {
            // Numbers the four combinations from 0 to 3 in a failure message; a linked metadata
            // folder with a checkpoint is 1 * 2 + 1 = 3.
            SCOPED_TRACE(int(linked) * 2 + int(kind));
            auto dir = test::makeTempDir();
            const QString package = dir->filePath(QStringLiteral("Received.orynproj"));
            const QString elsewhere = dir->filePath(QStringLiteral("elsewhere"));
            ASSERT_TRUE(QDir().mkpath(package + QStringLiteral("/metadata")));
            ASSERT_TRUE(QDir().mkpath(elsewhere));
            const QString link = package
                + (linked == Linked::history ? QStringLiteral("/metadata/history") : QStringLiteral("/metadata"));
            // The link needs a free name and a target that exists. For metadata, the real folder
            // just created has to go first; for history, the target folder is made so that the
            // link leads somewhere writable and only the store's own check can stop the write.
            if (linked == Linked::metadata)
                ASSERT_TRUE(QDir(link).removeRecursively());
            else
                ASSERT_TRUE(QDir().mkpath(elsewhere + QStringLiteral("/history")));
            ASSERT_TRUE(
                QFile::link(linked == Linked::history ? elsewhere + QStringLiteral("/history") : elsewhere, link));
            JobRegistry jobs{1};
            QString error;
            qsizetype recorded = 0;
            if (kind == Kind::snapshot) {
                ProjectSnapshotStore store(package, &jobs);
                store.createSnapshot(sample(2), QStringLiteral("Cut 1"), QString(), false);
                // Capturing may end without a wait, for instance on a refusal, so the flag is
                // checked before a loop is entered; a loop started afterwards could wait for a
                // signal that has already been sent.
                while (store.isCapturing()) {
                    QEventLoop loop;
                    QObject::connect(&store, &ProjectSnapshotStore::changed, &loop, &QEventLoop::quit);
                    loop.exec();
                }
                error = store.lastError().value_or(QString());
                recorded = store.snapshots().size();
            } else {
                CheckpointStore store(package, &jobs);
                store.record(sample(2), 2, QStringLiteral("Lock"), QString(), true);
                while (store.isBusy()) {
                    QEventLoop loop;
                    QObject::connect(&store, &CheckpointStore::changed, &loop, &QEventLoop::quit);
                    loop.exec();
                }
                // Checkpoints report a refusal through status(), where snapshots use lastError().
                // Both are copied out because the store ends with this block.
                error = store.status();
                recorded = store.checkpoints().size();
            }
            EXPECT_EQ(recorded, 0);
            EXPECT_TRUE(error.contains(QStringLiteral("is a link to another place; nothing was written through it")))
                << error.toStdString();
            // Looks in both places a write could land: a linked metadata folder leads to elsewhere
            // itself, a linked history folder to its history subfolder. Hidden files are listed
            // too, so a leftover temporary file with a leading dot would also be caught.
            const QStringList written = QDir(elsewhere).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
            const QStringList writtenInHistory = QDir(elsewhere + QStringLiteral("/history"))
                                                     .entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
            EXPECT_TRUE(written.isEmpty()) << written.join(u", ").toStdString();
            EXPECT_TRUE(writtenInHistory.isEmpty()) << writtenInHistory.join(u", ").toStdString();
        }
    }
}

} // namespace
} // namespace oryn
