#include "Core/Models/MediaAsset.h"
#include "Media/Management/MediaFileChecks.h"
#include "Media/Management/MediaOfflineStore.h"
#include "Platform/Foundation/JobRegistry.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace oryn;
using Status = OfflineMediaEntry::OfflineStatus;

namespace {

MediaAsset asset(const QString& id, const QString& path)
{
    MediaAsset a;
    a.id = id;
    a.name = id;
    a.filePath = path;
    return a;
}

QString copyTo(const QString& source, const QString& target)
{
    QDir().mkpath(QFileInfo(target).path());
    EXPECT_TRUE(QFile::copy(source, target));
    return target;
}

struct Fixture {
    std::unique_ptr<QTemporaryDir> dir = test::makeTempDir();
    JobRegistry jobs;
    QString home = dir->filePath(QStringLiteral("home"));
    MediaOfflineStore store{jobs, home};
    test::MediaFixtures fixtures{test::fixtureCacheDir()};

    void scan(const QList<MediaAsset>& assets)
    {
        store.scan(assets);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !store.isScanning(); }, 600'000));
    }
};

} // namespace

TEST(OfflineMedia, ScanListsOnlyMissingFilesWithTheirCause)
{
    Fixture f;
    QDir().mkpath(f.home + QStringLiteral("/Movies"));
    const QString present = copyTo(f.fixtures.stillJpeg(), f.home + QStringLiteral("/here.jpg"));
    f.scan({asset("here", present), asset("tilde", QStringLiteral("~/gone.mov")), asset("empty", QString()),
            asset("folder", f.home), asset("volume", QStringLiteral("/Volumes/NoSuchCard/a.mov")),
            asset("lower", QStringLiteral("/volumes/NoSuchCard/a.mov")),
            asset("media", QStringLiteral("/media/nobody/NOCARD/DCIM/b.mov"))});
    const auto& entries = f.store.offlineEntries();
    ASSERT_EQ(entries.size(), 4);
    EXPECT_EQ(entries[0].assetID, QStringLiteral("tilde"));
    EXPECT_EQ(entries[0].lastKnownPath, QStringLiteral("~/gone.mov"));
    EXPECT_EQ(entries[0].status, Status::missing);
    EXPECT_EQ(entries[1].status, Status::externalDrive);
    EXPECT_EQ(entries[2].status, Status::missing);
    EXPECT_EQ(entries[3].status, Status::externalDrive);
    EXPECT_EQ(f.store.missingCount(), 4);
    EXPECT_FALSE(f.store.hasOpenSuggestions());
}

TEST(OfflineMedia, SuggestionsComeFromTheReconnectFolderAndReachTheEditor)
{
    Fixture f;
    const QString clip = f.fixtures.colourToneMp4(QStringLiteral("red"), 440, 1);
    const QString found = copyTo(clip, f.home + QStringLiteral("/Movies/shoot/Beach.mp4"));
    const QString take = copyTo(clip, f.home + QStringLiteral("/Movies/shoot/pier_take2.mp4"));
    f.store.setReconnectFolderPath(QStringLiteral("~/Movies"));
    f.scan({asset("beach", QStringLiteral("/old/beach.mp4")), asset("pier", QStringLiteral("/old/Pier-Take1.mp4")),
            asset("none", QStringLiteral("/old/nothing.mp4"))});
    ASSERT_EQ(f.store.offlineEntries().size(), 3);
    EXPECT_EQ(f.store.offlineEntries()[0].suggestedMatch, found);
    EXPECT_EQ(f.store.offlineEntries()[1].suggestedMatch, take);
    EXPECT_EQ(f.store.offlineEntries()[1].status, Status::renamed);
    EXPECT_FALSE(f.store.offlineEntries()[2].suggestedMatch.has_value());

    QSignalSpy handed(&f.store, &MediaOfflineStore::reconnectRequested);
    f.store.acceptSuggestion(f.store.offlineEntries()[2].id); // no suggestion: nothing happens
    f.store.reconnectAll();
    ASSERT_TRUE(QTest::qWaitFor([&] { return handed.count() == 2; }, 600'000)) << handed.count();
    EXPECT_EQ(handed[0][0].toString(), QStringLiteral("beach"));
    EXPECT_EQ(handed[0][1].toString(), found);
    EXPECT_EQ(f.store.missingCount(), 1);
    EXPECT_FALSE(f.store.offlineEntries()[2].reconnected);

    f.store.setFuzzyMatchEnabled(false);
    f.scan({asset("pier", QStringLiteral("/old/Pier-Take1.mp4"))});
    EXPECT_FALSE(f.store.offlineEntries()[0].suggestedMatch.has_value());
}

TEST(OfflineMedia, LocateHandsOverOnlyAFileThatOpens)
{
    Fixture f;
    const QString good = copyTo(f.fixtures.colourToneMp4(QStringLiteral("red"), 440, 1),
                                f.dir->filePath(QStringLiteral("picked/good.mp4")));
    const QString text = f.dir->filePath(QStringLiteral("picked/notes.mp4"));
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a movie");
    file.close();
    const QString fifo = f.dir->filePath(QStringLiteral("picked/pipe.mp4"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);

    f.scan({asset("a", QStringLiteral("/old/a.mp4"))});
    const QString id = f.store.offlineEntries()[0].id;
    QSignalSpy handed(&f.store, &MediaOfflineStore::reconnectRequested);
    QSignalSpy changed(&f.store, &MediaOfflineStore::changed);
    for (const QString& bad : {text, fifo, f.dir->filePath(QStringLiteral("picked"))}) {
        const int before = int(changed.count());
        f.store.locate(id, bad);
        ASSERT_TRUE(QTest::qWaitFor([&] { return changed.count() > before; }, 600'000));
        EXPECT_FALSE(f.store.offlineEntries()[0].problem.isEmpty()) << bad.toStdString();
        EXPECT_FALSE(f.store.offlineEntries()[0].reconnected);
    }
    EXPECT_EQ(handed.count(), 0);
    f.store.locate(id, good);
    ASSERT_TRUE(QTest::qWaitFor([&] { return handed.count() == 1; }, 600'000)) << handed.count();
    EXPECT_EQ(handed[0][1].toString(), good);
    EXPECT_TRUE(f.store.offlineEntries()[0].reconnected);
}

TEST(OfflineMedia, UseProxyNeedsAnExistingProxyAndSwitchesTheAsset)
{
    Fixture f;
    MediaAsset with = asset("with", QStringLiteral("/old/with.mov"));
    with.proxyFilePath = copyTo(f.fixtures.stillJpeg(), f.dir->filePath(QStringLiteral("proxies/with_proxy.mov")));
    MediaAsset without = asset("without", QStringLiteral("/old/without.mov"));
    without.proxyFilePath = f.dir->filePath(QStringLiteral("proxies/gone_proxy.mov"));
    f.scan({with, without});
    QSignalSpy proxied(&f.store, &MediaOfflineStore::useProxyRequested);
    f.store.useProxy(f.store.offlineEntries()[1].id);
    EXPECT_EQ(proxied.count(), 0);
    EXPECT_FALSE(f.store.offlineEntries()[1].reconnected);
    f.store.useProxy(f.store.offlineEntries()[0].id);
    ASSERT_EQ(proxied.count(), 1);
    EXPECT_EQ(proxied[0][0].toString(), QStringLiteral("with"));
    EXPECT_EQ(f.store.offlineEntries()[0].status, Status::proxyOnly);
    EXPECT_EQ(f.store.missingCount(), 1);
    f.store.skip(f.store.offlineEntries()[1].id);
    EXPECT_EQ(f.store.offlineEntries().size(), 1);
}

TEST(OfflineMedia, TildeExpandsOnlyForTheUsersOwnHome)
{
    EXPECT_EQ(MediaFileChecks::expandTilde(QStringLiteral("~/a.mov"), QStringLiteral("/h")),
              QStringLiteral("/h/a.mov"));
    EXPECT_EQ(MediaFileChecks::expandTilde(QStringLiteral("~"), QStringLiteral("/h")), QStringLiteral("/h"));
    EXPECT_EQ(MediaFileChecks::expandTilde(QStringLiteral("~bob/a.mov"), QStringLiteral("/h")),
              QStringLiteral("~bob/a.mov"));
}
