/*
 * Covers gathering media files into one destination folder: a scan sorts assets into local,
 * external and missing, and a consolidate pass then copies them. The fixture builds a store around
 * a made-up home folder and wraps both asynchronous steps in waits, so a test sets the
 * destination, scans, consolidates and then looks at the reports, the error lines and the files on
 * disk. Other tests call the path check, the size text or the single-file copy directly. Much of
 * the checking concerns what must not be left behind or replaced when names clash, space runs out
 * or a copy is cancelled.
 */
#include "Core/Models/Media/MediaAsset.h"
#include "Media/Management/MediaConsolidatorStore.h"
#include "Media/Management/MediaFileCopy.h"
#include "Platform/Foundation/JobRegistry.h"
#include "support/TestSupport.h"
#include "support/TinyVolume.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace oryn;

namespace {

QString writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty, so comparing it with expected content fails the
    // test without stopping it.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

MediaAsset asset(const QString& id, const QString& path)
{
    MediaAsset a;
    a.id = id;
    a.name = id;
    a.filePath = path;
    return a;
}

QStringList entriesOf(const QString& folder)
{
    // Hidden and system entries are included so that a leftover partial file shows up even under a
    // dot name.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// The order of the members matters: home is derived from dir, and store is built from jobs and
// home. Destruction runs the other way, so the store goes before the job registry and the folder
// it uses.
struct Fixture {
    std::unique_ptr<QTemporaryDir> dir = test::makeTempDir();
    JobRegistry jobs;
    QString home = dir->filePath(QStringLiteral("home/ann"));
    MediaConsolidatorStore store{jobs, home};

    void scan(const QList<MediaAsset>& assets)
    {
        store.scan(assets);
        // The scan finishes in the background and the wait processes events meanwhile. Reading
        // reports() straight after store.scan() would be too early.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !store.isScanning(); }, 600'000));
    }
    void consolidate()
    {
        store.consolidate();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !store.isCopying(); }, 600'000));
    }
};

} // namespace

// Sizes read in decimal units as a person expects them: a small file in kilobytes,
// not "0.0 MB", and a size that rounds up into the next unit in that unit.
TEST(MediaConsolidation, SizeTextsFollowDecimalUnits)
{
    // Units are powers of 1000: 12288 bytes are 12.288 KB, shown as "12 KB". 999999999 bytes would
    // round to "1000.0 MB", so the text moves up to "1.0 GB". An unknown size gives "?", which is
    // kept apart from a real size of zero.
    const struct {
        std::optional<qint64> bytes;
        const char* text;
    } cases[] = {{std::nullopt, "?"},     {0, "0 KB"},           {12288, "12 KB"},
                 {123456789, "123.5 MB"}, {999999999, "1.0 GB"}, {1000000000, "1.0 GB"},
                 {2500000000LL, "2.5 GB"}};
    for (const auto& c : cases) {
        MediaFileReport report;
        report.fileSizeBytes = c.bytes;
        EXPECT_EQ(report.sizeString(), QString::fromUtf8(c.text));
    }
}

TEST(MediaConsolidation, LocalMeansInsideHomeByWholeComponents)
{
    // A plain prefix test would take /home/anna for a part of /home/ann. The ".." has to be
    // resolved before comparing, since /home/ann/../bob is really /home/bob. The home folder
    // itself counts as inside.
    const struct {
        const char* path;
        bool local;
    } cases[] = {{"/home/ann/clip.mov", true},
                 {"/home/anna/clip.mov", false},
                 {"/home/ann", true},
                 {"/home/ann/../bob/x.mov", false},
                 {"/media/usb/x.mov", false}};
    for (const auto& c : cases)
        EXPECT_EQ(MediaConsolidatorStore::isInside(QString::fromUtf8(c.path), QStringLiteral("/home/ann")), c.local)
            << c.path;
}

TEST(MediaConsolidation, ScanSortsAndMeasuresOffTheGuiThread)
{
    Fixture f;
    const QString local = writeFile(f.home + QStringLiteral("/a.mov"), QByteArray(1000, 'a'));
    const QString outside = writeFile(f.dir->filePath(QStringLiteral("home/anna/b.mov")), QByteArray(500, 'b'));
    f.scan({asset("a", local), asset("b", outside), asset("c", f.home + QStringLiteral("/gone.mov"))});
    ASSERT_EQ(f.store.reports().size(), 3);
    EXPECT_EQ(f.store.reports()[0].status, MediaFileStatus::local);
    EXPECT_EQ(f.store.reports()[1].status, MediaFileStatus::external);
    EXPECT_EQ(f.store.reports()[2].status, MediaFileStatus::missing);
    EXPECT_EQ(f.store.reports()[2].sizeString(), QStringLiteral("?"));
    // 1000 + 500 bytes; the missing file has no size and adds nothing to the total.
    EXPECT_EQ(f.store.totalSizeBytes(), 1500);
    EXPECT_EQ(f.store.selectedCount(), 3);
    f.store.setWillCopy(QStringLiteral("c"), false); // a missing row stays ticked
    EXPECT_EQ(f.store.selectedCount(), 3);
}

TEST(MediaConsolidation, SameNamesArriveNumberedAndNothingIsReplaced)
{
    Fixture f;
    const QString first = writeFile(f.home + QStringLiteral("/one/clip.mov"), "first");
    const QString second = writeFile(f.home + QStringLiteral("/two/clip.mov"), "second");
    const QString destination = f.dir->filePath(QStringLiteral("bundle"));
    // This file holds the plain name before the copy starts, so numbering begins at (2) for the
    // first source and goes on to (3) for the second, in scan order.
    writeFile(destination + QStringLiteral("/clip.mov"), "was here");
    f.store.setDestinationPath(destination);
    f.scan({asset("a", first), asset("b", second)});
    f.consolidate();
    EXPECT_TRUE(f.store.copyErrors().isEmpty()) << f.store.copyErrors().join(u'\n').toStdString();
    EXPECT_EQ(readFile(destination + QStringLiteral("/clip.mov")), QByteArray("was here"));
    EXPECT_EQ(readFile(destination + QStringLiteral("/clip (2).mov")), QByteArray("first"));
    EXPECT_EQ(readFile(destination + QStringLiteral("/clip (3).mov")), QByteArray("second"));
    EXPECT_DOUBLE_EQ(f.store.copyProgress(), 1.0);
    EXPECT_EQ(entriesOf(destination).size(), 3); // no partial file left over
}

TEST(MediaConsolidation, SourceAlreadyInTheDestinationIsKept)
{
    Fixture f;
    // The source already lies in the folder it would be copied to. Copying it over itself could
    // destroy it, and numbering it would leave a second "keep (2).mov", so the listing must still
    // show one file.
    const QString destination = f.dir->filePath(QStringLiteral("bundle"));
    const QString inside = writeFile(destination + QStringLiteral("/keep.mov"), "precious");
    f.store.setDestinationPath(destination);
    f.scan({asset("a", inside)});
    f.consolidate();
    EXPECT_TRUE(f.store.copyErrors().isEmpty());
    EXPECT_EQ(readFile(inside), QByteArray("precious"));
    EXPECT_EQ(entriesOf(destination), QStringList{QStringLiteral("keep.mov")});
}

TEST(MediaConsolidation, UnreadableSourceGivesOneLineAndTheRestIsCopied)
{
    Fixture f;
    // A FIFO where a movie was: it must be refused, not opened (that would hang).
    QDir().mkpath(f.home);
    const QString fifo = f.home + QStringLiteral("/pipe.mov");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    const QString fine = writeFile(f.home + QStringLiteral("/fine.mov"), "y");
    const QString destination = f.dir->filePath(QStringLiteral("bundle"));
    f.store.setDestinationPath(destination);
    f.scan({asset("pipe", fifo), asset("fine", fine)});
    f.consolidate();
    // A refused source costs one error line that starts with the asset's name. The progress still
    // reaches 1.0 at the end, so failed files count as dealt with.
    ASSERT_EQ(f.store.copyErrors().size(), 1);
    EXPECT_TRUE(f.store.copyErrors()[0].startsWith(QStringLiteral("pipe: ")));
    EXPECT_EQ(readFile(destination + QStringLiteral("/fine.mov")), QByteArray("y"));
    EXPECT_DOUBLE_EQ(f.store.copyProgress(), 1.0);
}

TEST(MediaConsolidation, TooLittleFreeSpaceIsRefusedBeforeCopying)
{
    Fixture f;
    const QString source = writeFile(f.home + QStringLiteral("/big.mov"), QByteArray(4096, 'z'));
    const QString destination = f.dir->filePath(QStringLiteral("bundle"));
    f.store.setDestinationPath(destination);
    // Replaces the free space lookup with a fixed 100 bytes against a source of 4096, so no small
    // disk is needed here.
    f.store.setFreeSpace([](const QString&) { return std::optional<qint64>(100); });
    f.scan({asset("big", source)});
    f.consolidate();
    ASSERT_EQ(f.store.copyErrors().size(), 1);
    EXPECT_TRUE(f.store.copyErrors()[0].contains(QStringLiteral("Not enough free space")));
    EXPECT_TRUE(entriesOf(destination).isEmpty());
}

TEST(MediaConsolidation, FullDiskLeavesNoPartialFile)
{
    test::TinyVolume volume("size=64k");
    // Where no small volume can be mounted the test is skipped with the reason given, not failed.
    if (!volume.isMounted())
        GTEST_SKIP() << volume.reason().toStdString();
    Fixture f;
    // 512 KiB against a volume of 64 KiB, so the copy must run out of space partway through.
    const QString source = writeFile(f.home + QStringLiteral("/big.mov"), QByteArray(512 * 1024, 'q'));
    f.store.setDestinationPath(volume.path());
    f.store.setFreeSpace({}); // let the write itself meet the full disk
    f.scan({asset("big", source)});
    f.consolidate();
    ASSERT_EQ(f.store.copyErrors().size(), 1);
    EXPECT_TRUE(entriesOf(volume.path()).isEmpty());
}

TEST(MediaConsolidation, CancelMidFileRemovesThePartialCopy)
{
    auto dir = test::makeTempDir();
    // 12 MiB is more than is copied before the first progress call, which leaves something to
    // cancel.
    const QString source = writeFile(dir->filePath(QStringLiteral("src/long.mov")), QByteArray(12 * 1024 * 1024, 'c'));
    const QString destination = dir->filePath(QStringLiteral("bundle"));
    QDir().mkpath(destination);
    std::atomic<bool> cancel{false};
    qint64 seen = 0;
    const auto copied =
        MediaFileCopy::copyInto(source, destination, QStringLiteral("long.mov"), &cancel, [&](qint64 bytes) {
            // The byte count must end up above zero and below the full size, which proves that the
            // copy stopped in the middle of the file.
            seen = bytes;
            cancel = true; // after the first piece
        });
    ASSERT_FALSE(copied.has_value());
    EXPECT_GT(seen, 0);
    EXPECT_LT(seen, 12 * 1024 * 1024);
    EXPECT_TRUE(entriesOf(destination).isEmpty());
}

TEST(MediaConsolidation, StoreCancelKeepsFinishedCopiesOnly)
{
    Fixture f;
    const QString destination = f.dir->filePath(QStringLiteral("bundle"));
    QList<MediaAsset> assets;
    for (int i = 0; i < 6; ++i)
        assets.append(
            asset(QString::number(i),
                  writeFile(f.home + QStringLiteral("/c%1.mov").arg(i), QByteArray(8 * 1024 * 1024, char('a' + i)))));
    f.store.setDestinationPath(destination);
    f.scan(assets);
    // Called on the store and not through the fixture's helper, which would wait for the copying
    // to end and leave nothing to cancel.
    f.store.consolidate();
    f.store.cancel();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !f.store.isCopying(); }, 600'000));
    // How many files get through before the cancel depends on timing, so no exact count is
    // expected. What is there must have its full 8 MiB, and fewer than six may have arrived.
    for (const QString& name : entriesOf(destination))
        EXPECT_EQ(QFileInfo(destination + u'/' + name).size(), 8 * 1024 * 1024) << name.toStdString();
    EXPECT_LT(entriesOf(destination).size(), 6);
}

TEST(MediaConsolidation, HostileNamesAreCopiedUnderTheirOwnNameOnly)
{
    Fixture f;
    // A newline and a control character are legal in Linux file names, so the copy must carry them
    // over unchanged.
    const QString name = QStringLiteral("line\nbreak\x01.mov");
    const QString source = writeFile(f.home + u'/' + name, "odd");
    const QString destination = f.dir->filePath(QStringLiteral("bundle"));
    f.store.setDestinationPath(destination);
    f.scan({asset("odd", source)});
    f.consolidate();
    EXPECT_TRUE(f.store.copyErrors().isEmpty());
    EXPECT_EQ(readFile(destination + u'/' + name), QByteArray("odd"));
}
