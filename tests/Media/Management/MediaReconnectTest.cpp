/*
 * Drives MediaReconnectStore through its whole course: load the project's assets, list the missing
 * ones with a reason, search the added folders, and read the links found. Loading, searching and
 * checking a hand-picked file finish later through the event loop, so the tests wait for a state
 * flag or a signal before they look at results. Links can be read by asset id through
 * assetRelinks() or by list entry id through relinkResults().
 */
#include "Core/Models/Media/MediaAsset.h"
#include "Media/Management/MediaReconnectStore.h"
#include "Platform/Foundation/JobRegistry.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace oryn;

namespace {

MediaAsset asset(const QString& id, const QString& path, const QString& probed = {})
{
    MediaAsset a;
    a.id = id;
    a.name = id;
    a.filePath = path;
    if (!probed.isEmpty()) {
        const auto print = MediaFingerprint::probe(probed);
        EXPECT_TRUE(print.has_value());
        a.frameRate = print->frameRate;
        a.durationFrames = qint64(std::llround(print->durationSeconds * print->frameRate));
        a.width = print->width;
        a.height = print->height;
        a.codec = print->codec;
        a.audioChannels = print->audioChannels;
    }
    return a;
}

QString copyTo(const QString& source, const QString& target)
{
    QDir().mkpath(QFileInfo(target).path());
    EXPECT_TRUE(QFile::copy(source, target));
    return target;
}

// Member order matters: the store is built from jobs and dir, so both must come before it, and
// they outlive it on destruction. The long timeout in the helpers is just an upper bound, since
// qWaitFor() returns once its condition holds. A failed ASSERT in a helper leaves that helper, not
// the test.
struct Fixture {
    std::unique_ptr<QTemporaryDir> dir = test::makeTempDir();
    JobRegistry jobs;
    MediaReconnectStore store{jobs, dir->filePath(QStringLiteral("home"))};
    test::MediaFixtures fixtures{test::fixtureCacheDir()};

    void load(const QList<MediaAsset>& assets)
    {
        store.loadMissing(assets);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !store.isLoading(); }, 600'000));
    }
    void search()
    {
        store.searchForMedia();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !store.isSearching(); }, 600'000));
    }
};

} // namespace

TEST(MediaReconnect, ListComesFromTheProjectsMissingAssetsWithReasons)
{
    Fixture f;
    const QString locked = f.dir->filePath(QStringLiteral("locked/clip.mov"));
    QDir().mkpath(QFileInfo(locked).path());
    QFile(locked).open(QIODevice::WriteOnly);
    ::chmod(QFile::encodeName(locked).constData(), 0);
    const QString present = copyTo(f.fixtures.stillJpeg(), f.dir->filePath(QStringLiteral("ok.jpg")));
    f.load({asset("ok", present), asset("moved", QStringLiteral("/nowhere/moved.mov")),
            asset("drive", QStringLiteral("/media/nobody/NOCARD/clip.mov")), asset("locked", locked)});
    QStringList reasons;
    // Joining id and reason into one string lets a single comparison check content, order and the
    // absence of the file that is present.
    for (const OfflineMedia& file : f.store.offlineFiles())
        reasons << file.assetID + u'=' + rawValue(file.reason);
    QStringList expected{QStringLiteral("moved=File Moved"), QStringLiteral("drive=Drive Offline")};
    if (::geteuid() != 0) // root reads every file
        expected << QStringLiteral("locked=Permission Denied");
    EXPECT_EQ(reasons, expected);
    EXPECT_EQ(f.store.unlinkedCount(), int(expected.size()));
}

TEST(MediaReconnect, StrategyDrivesTheSearch)
{
    Fixture f;
    const QString clip = f.fixtures.colourToneMp4(QStringLiteral("green"), 440, 1);
    const QString decoy = f.fixtures.colourToneMp4(QStringLiteral("green"), 440, 2);
    const QString root = f.dir->filePath(QStringLiteral("backup"));
    const QString deep = copyTo(clip, root + QStringLiteral("/2025/day1/shot.mp4"));
    copyTo(decoy, root + QStringLiteral("/2025/aaa/shot.mp4"));
    const QString renamed = copyTo(clip, root + QStringLiteral("/other/renamed.mp4"));

    // The lost path does not exist, so exactPath links nothing, and manual leaves the choice to
    // the user. Two files are called shot.mp4, which is why the filename case checks the count and
    // not the path.
    const struct {
        RelinkStrategy strategy;
        int relinked;
    } cases[] = {{RelinkStrategy::manual, 0},
                 {RelinkStrategy::exactPath, 0},
                 {RelinkStrategy::filename, 1},
                 {RelinkStrategy::checksum, 1}};
    for (const auto& c : cases) {
        // The asset is loaded again for each strategy, with the properties of the one-second clip,
        // which tell it from the two-second decoy.
        f.load({asset("shot", QStringLiteral("/gone/shot.mp4"), clip)});
        f.store.addSearchRoot(root);
        f.store.setStrategy(c.strategy);
        f.search();
        EXPECT_EQ(f.store.relinkedCount(), c.relinked) << rawValue(c.strategy).toStdString();
        if (c.strategy == RelinkStrategy::checksum) {
            EXPECT_EQ(f.store.offlineFiles()[0].relinkedPath, deep); // not the decoy of another length
            // The extra parentheses keep the commas inside the braces from splitting the macro's
            // arguments.
            EXPECT_EQ(f.store.assetRelinks(), (QHash<QString, QString>{{QStringLiteral("shot"), deep}}));
        }
    }
    (void)renamed;
}

TEST(MediaReconnect, ResultsBelongToOneAssetEvenWhenNamesRepeat)
{
    Fixture f;
    const QString clip = f.fixtures.colourToneMp4(QStringLiteral("green"), 440, 1);
    const QString root = f.dir->filePath(QStringLiteral("found"));
    const QString target = copyTo(clip, root + QStringLiteral("/a.mp4"));
    // Two assets lost files of the same name from different cards. Both may link to the one file
    // found, so results must be kept by asset id and not by file name.
    f.load({asset("first", QStringLiteral("/cardA/a.mp4")), asset("second", QStringLiteral("/cardB/a.mp4")),
            asset("other", QStringLiteral("/cardB/b.mp4"))});
    f.store.addSearchRoot(root);
    f.search();
    const auto relinks = f.store.assetRelinks();
    EXPECT_EQ(relinks.value(QStringLiteral("first")), target);
    EXPECT_EQ(relinks.value(QStringLiteral("second")), target);
    EXPECT_FALSE(relinks.contains(QStringLiteral("other")));
}

TEST(MediaReconnect, AddLocationAcceptsOnlyFoldersAndManualRelinkIsChecked)
{
    Fixture f;
    f.store.addSearchRoot(f.dir->filePath(QStringLiteral("no/such/folder")));
    EXPECT_TRUE(f.store.searchRoots().isEmpty());
    EXPECT_FALSE(f.store.message().isEmpty());
    f.store.addSearchRoot(f.dir->path());
    f.store.addSearchRoot(f.dir->path());
    // Adding the same folder twice leaves one entry.
    EXPECT_EQ(f.store.searchRoots(), QStringList{f.dir->path()});

    f.load({asset("a", QStringLiteral("/gone/a.mp4"))});
    const QString id = f.store.offlineFiles()[0].id;
    // The spy must exist before relinkFile() is called. The signal comes after a refused file as
    // well as an accepted one, and the spy's count adds up, hence 1 and then 2 below.
    QSignalSpy checked(&f.store, &MediaReconnectStore::relinkChecked);
    f.store.relinkFile(id, QStringLiteral("/Volumes/Backup_Drive/a.mp4"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return checked.count() == 1; }, 600'000)) << checked.count();
    EXPECT_FALSE(f.store.offlineFiles()[0].relinkedPath.has_value());
    EXPECT_FALSE(f.store.offlineFiles()[0].problem.isEmpty());
    EXPECT_TRUE(f.store.relinkResults().isEmpty());

    const QString real = copyTo(f.fixtures.stillJpeg(), f.dir->filePath(QStringLiteral("pick/a.jpg")));
    f.store.relinkFile(id, real);
    ASSERT_TRUE(QTest::qWaitFor([&] { return checked.count() == 2; }, 600'000)) << checked.count();
    // A file picked by hand is taken with full confidence although its extension differs from the
    // lost a.mp4. The result is filed under the entry's id, not the asset's.
    EXPECT_EQ(f.store.offlineFiles()[0].relinkedPath, real);
    EXPECT_EQ(f.store.offlineFiles()[0].confidence, 1.0);
    EXPECT_EQ(f.store.relinkResults().value(id), real);
}
