#include "Core/Models/Media/MediaAsset.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/StoreFixtures.h"
#include "Media/Management/MediaContentHash.h"
#include "Media/Management/MediaFileChecks.h"
#include "Media/Management/MediaOfflineStore.h"
#include "Media/Management/MediaProjectEdits.h"
#include "Media/Management/MediaReconnectStore.h"
#include "Media/Management/MountTable.h"
#include "Media/Management/NetworkMountCheck.h"
#include "Platform/Foundation/FakeScheduler.h"
#include "Platform/Foundation/JobRegistry.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <future>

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

// The target must not exist yet, because QFile::copy() refuses to overwrite and returns false.
QString copyTo(const QString& source, const QString& target)
{
    QDir().mkpath(QFileInfo(target).path());
    EXPECT_TRUE(QFile::copy(source, target));
    return target;
}

// The home folder is passed to the store, so "~" in a path leads into the temporary directory and
// not to the real user's files. It must be declared before the store, which is built from it.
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
    // Seven assets give four entries. The present file, the empty path and the existing folder are
    // not listed. "/Volumes/..." and "/media/..." count as external drives, while "/volumes/..."
    // is plainly missing, because the comparison respects case.
    f.scan({asset("here", present), asset("tilde", QStringLiteral("~/gone.mov")), asset("empty", QString()),
            asset("folder", f.home), asset("volume", QStringLiteral("/Volumes/NoSuchCard/a.mov")),
            asset("lower", QStringLiteral("/volumes/NoSuchCard/a.mov")),
            asset("media", QStringLiteral("/media/nobody/NOCARD/DCIM/b.mov"))});
    const auto& entries = f.store.offlineEntries();
    ASSERT_EQ(entries.size(), 4);
    EXPECT_EQ(entries[0].assetID, QStringLiteral("tilde"));
    // The entry keeps the path as the project wrote it, with the tilde unexpanded.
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
    // Beach.mp4 differs from the lost name in case alone. pier_take2 and Pier-Take1 differ in
    // their take number and share the stem "pier", so that match needs fuzzy matching. The third
    // asset has nothing like it in the folder.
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
    // Two signals for three entries: the one without a suggestion is passed over. Reconnected
    // entries stay in the list, so index 2 still names the same asset, and missingCount() drops
    // from 3 to 1.
    ASSERT_TRUE(QTest::qWaitFor([&] { return handed.count() == 2; }, 600'000)) << handed.count();
    EXPECT_EQ(handed[0][0].toString(), QStringLiteral("beach"));
    EXPECT_EQ(handed[0][1].toString(), found);
    EXPECT_EQ(f.store.missingCount(), 1);
    EXPECT_FALSE(f.store.offlineEntries()[2].reconnected);

    f.store.setFuzzyMatchEnabled(false);
    // The same lost file as before, now without a suggestion, since its only match rested on the
    // stem.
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
    // Three things that exist but are no movie: text under a movie's name, a pipe that would block
    // a plain open, and a folder. Each must leave a problem on the entry and hand nothing over.
    for (const QString& bad : {text, fifo, f.dir->filePath(QStringLiteral("picked"))}) {
        // The spy's count adds up over the loop, so the wait looks for a rise above this value.
        const int before = int(changed.count());
        f.store.locate(id, bad);
        ASSERT_TRUE(QTest::qWaitFor([&] { return changed.count() > before; }, 600'000));
        EXPECT_FALSE(f.store.offlineEntries()[0].problem.isEmpty()) << bad.toStdString();
        EXPECT_FALSE(f.store.offlineEntries()[0].reconnected);
    }
    EXPECT_EQ(handed.count(), 0);
    // Earlier refusals do not lock the entry: the same id accepts a good file afterwards.
    f.store.locate(id, good);
    ASSERT_TRUE(QTest::qWaitFor([&] { return handed.count() == 1; }, 600'000)) << handed.count();
    EXPECT_EQ(handed[0][1].toString(), good);
    EXPECT_TRUE(f.store.offlineEntries()[0].reconnected);
}

TEST(OfflineMedia, UseProxyNeedsAnExistingProxyAndSwitchesTheAsset)
{
    Fixture f;
    MediaAsset with = asset("with", QStringLiteral("/old/with.mov"));
    // The proxy is a still image under a movie's name; here it matters that the file exists, not
    // what it holds.
    with.proxyFilePath = copyTo(f.fixtures.stillJpeg(), f.dir->filePath(QStringLiteral("proxies/with_proxy.mov")));
    MediaAsset without = asset("without", QStringLiteral("/old/without.mov"));
    without.proxyFilePath = f.dir->filePath(QStringLiteral("proxies/gone_proxy.mov"));
    f.scan({with, without});
    QSignalSpy proxied(&f.store, &MediaOfflineStore::useProxyRequested);
    // The asset names a proxy, but that file is gone, so no signal is sent and the entry stays
    // open.
    f.store.useProxy(f.store.offlineEntries()[1].id);
    EXPECT_EQ(proxied.count(), 0);
    EXPECT_FALSE(f.store.offlineEntries()[1].reconnected);
    f.store.useProxy(f.store.offlineEntries()[0].id);
    // There is no wait here, so useProxy() must emit its signal before it returns.
    ASSERT_EQ(proxied.count(), 1);
    EXPECT_EQ(proxied[0][0].toString(), QStringLiteral("with"));
    EXPECT_EQ(f.store.offlineEntries()[0].status, Status::proxyOnly);
    EXPECT_EQ(f.store.missingCount(), 1);
    // Skipping takes the entry off the list, unlike reconnecting or using a proxy, which keep it.
    f.store.skip(f.store.offlineEntries()[1].id);
    EXPECT_EQ(f.store.offlineEntries().size(), 1);
}

TEST(OfflineMedia, TildeExpandsOnlyForTheUsersOwnHome)
{
    // A tilde counts when it stands alone or is followed by a slash. "~bob" means another user's
    // home and is returned unchanged.
    EXPECT_EQ(MediaFileChecks::expandTilde(QStringLiteral("~/a.mov"), QStringLiteral("/h")),
              QStringLiteral("/h/a.mov"));
    EXPECT_EQ(MediaFileChecks::expandTilde(QStringLiteral("~"), QStringLiteral("/h")), QStringLiteral("/h"));
    EXPECT_EQ(MediaFileChecks::expandTilde(QStringLiteral("~bob/a.mov"), QStringLiteral("/h")),
              QStringLiteral("~bob/a.mov"));
}

namespace {

/// A project's folder with one real movie whose identity the project recorded at
/// import, and a store over a project that holds it.
class OfflineMediaReasons : public test::StoreTest {
protected:
    void SetUp() override
    {
        // The base class is set up before m_dir and makeStore() are used. If an ASSERT fails in
        // here, the test body does not run.
        StoreTest::SetUp();
        folder = m_dir->filePath(QStringLiteral("shoot"));
        original = copyTo(fixtures.colourToneMp4(QStringLiteral("blue"), 330, 1), folder + QStringLiteral("/A001.mp4"));
        const auto identity = MediaContentHash::of(original);
        ASSERT_TRUE(identity);
        recorded = asset(QStringLiteral("a1"), original);
        // Size and hash come from the file while it is still in place; they are what later ties a
        // renamed file to this asset.
        recorded.fileSize = identity->size;
        recorded.contentHash = identity->hash;
        Project p = test::project({test::timeline(QStringLiteral("T1"), {test::clip(QStringLiteral("c"), 0, 30)})});
        p.mediaAssets = {recorded};
        store = makeStore(p);
    }

    void scan(MediaOfflineStore& offline, const QList<MediaAsset>& assets)
    {
        offline.scan(assets);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !offline.isScanning(); }, 600'000));
    }

    /// Writes a mountinfo text naming `mountPoint` as a file system of `type`.
    QString mountTable(const QString& mountPoint, const QString& type)
    {
        // The file name is fixed and the content is replaced on every call, so a test has one
        // mount table at a time.
        const QString path = m_dir->filePath(QStringLiteral("mountinfo"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n");
        // Fields in mountinfo are separated by spaces, so a space inside a mount point is written
        // as the octal escape \040: "Team Share" becomes "Team\040Share". Both values go into one
        // arg() call, which keeps a percent sign in the path from being taken as a placeholder.
        file.write(QStringLiteral("95 22 0:52 / %1 rw,relatime shared:40 - %2 srv:/export rw,vers=4.2\n")
                       .arg(QString(mountPoint).replace(u' ', QStringLiteral("\\040")), type)
                       .toUtf8());
        return path;
    }

    test::MediaFixtures fixtures{test::fixtureCacheDir()};
    // The offline and reconnect stores are locals of the tests and use this registry, which
    // outlives them.
    JobRegistry jobs;
    QString folder;
    QString original;
    MediaAsset recorded;
    std::unique_ptr<EditorStore> store;
};

} // namespace

TEST_F(OfflineMediaReasons, ARenamedFileIsOfferedAndReconnectedAsOneUndoStep)
{
    const QString renamed = folder + QStringLiteral("/Harbour take 2.mp4");
    ASSERT_TRUE(QFile::rename(original, renamed));
    // Same size, other content: never offered.
    QFile::copy(renamed, folder + QStringLiteral("/B002.mp4"));
    {
        QFile other(folder + QStringLiteral("/B002.mp4"));
        ASSERT_TRUE(other.open(QIODevice::ReadWrite));
        other.seek(other.size() / 2);
        // peek() reads without moving the position, so the write replaces that very byte.
        // Inverting its bits always gives a different value, and the size stays the same.
        const char flipped = char(~other.peek(1).at(0));
        other.write(&flipped, 1);
    }
    MediaOfflineStore offline(jobs, m_dir->path());
    // This folder does not exist, so the suggestion cannot come from the reconnect folder.
    offline.setReconnectFolderPath(m_dir->filePath(QStringLiteral("nowhere")));
    scan(offline, {recorded});
    ASSERT_EQ(offline.offlineEntries().size(), 1);
    const OfflineMediaEntry entry = offline.offlineEntries()[0];
    EXPECT_EQ(entry.status, Status::renamed);
    EXPECT_EQ(entry.suggestedMatch, renamed);
    EXPECT_EQ(entry.matchConfidence, 1.0);

    // Plays the part of the application: the offline store just asks for the reconnect, and this
    // handler changes the project. With the editor store as context object, the connection ends
    // when that store is destroyed.
    QObject::connect(&offline, &MediaOfflineStore::reconnectRequested, store.get(),
                     [&](const QString& id, const QString& path) {
                         MediaProjectEdits::relinkAssets(*store, {{id, path}});
                     });
    const qsizetype steps = store->undoStack().size();
    offline.acceptSuggestion(entry.id);
    // The edit arrives later, so the wait looks at the project itself and not at the offline
    // entry.
    ASSERT_TRUE(QTest::qWaitFor([&] { return store->mediaAssets().first().filePath == renamed; }, 600'000));
    ASSERT_EQ(store->undoStack().size(), steps + 1);
    EXPECT_EQ(store->undoStack().last()->name(), QStringLiteral("Reconnect Media File"));
    EXPECT_TRUE(store->canUndo());
    // Copied after the relink and compared after the undo, to show that the step touches the asset
    // and leaves the timeline alone.
    const Timeline timeline = *store->currentTimeline();
    store->undo();
    EXPECT_EQ(store->mediaAssets().first().filePath, original);
    EXPECT_EQ(store->mediaAssets().first().contentHash, recorded.contentHash);
    EXPECT_EQ(*store->currentTimeline(), timeline);
    store->redo();
    EXPECT_EQ(store->mediaAssets().first().filePath, renamed);

    // The reconnect panel's store tells the same story and offers the same file.
    MediaReconnectStore reconnect(jobs, m_dir->path());
    // The recorded asset still has its old path, so it counts as missing. No search is started:
    // loading alone finds the renamed file.
    reconnect.loadMissing({recorded});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !reconnect.isLoading(); }, 600'000));
    ASSERT_EQ(reconnect.offlineFiles().size(), 1);
    EXPECT_EQ(rawValue(reconnect.offlineFiles()[0].reason), QStringLiteral("File Renamed"));
    EXPECT_EQ(reconnect.assetRelinks().value(QStringLiteral("a1")), renamed);
}

TEST_F(OfflineMediaReasons, OnlyAFileOfTheRecordedContentCountsAsRenamed)
{
    struct Case {
        const char* what;
        bool keepIdentity;
        bool changeContent;
        Status expected;
    };
    // The new name has nothing in common with A001.mp4, so content must decide. One changed byte
    // at equal size is enough to refuse the file, and without a recorded size and hash there is
    // nothing to compare, so the asset is just missing.
    const Case cases[] = {
        {"same size, one byte changed", true, true, Status::missing},
        {"no identity recorded (a project from before)", false, false, Status::missing},
        {"same content", true, false, Status::renamed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString other = folder + QStringLiteral("/renamed.mp4");
        // The copy left by the previous pass must go first, or QFile::copy() would fail.
        QFile::remove(other);
        QFile::remove(original);
        // Made with the same arguments as the movie in SetUp(), so that its content can match the
        // recorded hash.
        ASSERT_TRUE(QFile::copy(fixtures.colourToneMp4(QStringLiteral("blue"), 330, 1), other));
        if (c.changeContent) {
            QFile file(other);
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            file.seek(file.size() - 1);
            const char flipped = char(~file.peek(1).at(0));
            file.write(&flipped, 1);
        }
        MediaAsset a = recorded;
        if (!c.keepIdentity) {
            a.fileSize.reset();
            a.contentHash.reset();
        }
        MediaOfflineStore offline(jobs, m_dir->path());
        offline.setReconnectFolderPath(m_dir->filePath(QStringLiteral("nowhere")));
        scan(offline, {a});
        ASSERT_EQ(offline.offlineEntries().size(), 1);
        EXPECT_EQ(offline.offlineEntries()[0].status, c.expected);
        EXPECT_EQ(offline.offlineEntries()[0].suggestedMatch.has_value(), c.expected == Status::renamed);
    }
}

TEST_F(OfflineMediaReasons, AShareThatDoesNotAnswerIsNamedWithoutWaitingOnIt)
{
    const QString share = m_dir->filePath(QStringLiteral("Team Share"));
    const QString onShare = share + QStringLiteral("/cuts/interview.mov");
    MediaAsset missingHere = asset(QStringLiteral("local"), m_dir->filePath(QStringLiteral("gone/a.mov")));
    MediaAsset shared = asset(QStringLiteral("shared"), onShare);

    // The probe's time limit runs on this clock, so the test decides when it passes and does not
    // wait four real seconds.
    FakeScheduler clock;
    // The server answers only when the test ends, however it ends.
    struct Release {
        // The destructor also runs when a failed ASSERT leaves the test early. Without it the
        // probe would wait forever on a promise that nobody fulfils.
        std::promise<void> promise;
        ~Release() { promise.set_value(); }
    } release;
    const std::shared_future<void> released = release.promise.get_future().share();
    std::atomic<int> asked{0};
    NetworkProbeSetup setup;
    setup.mountTableSource = mountTable(share, QStringLiteral("nfs4"));
    setup.scheduler = &clock;
    setup.timeoutMs = 4000;
    // The future is captured by value, so the waiting probe holds its own handle on the shared
    // state. The counter is touched before the wait and not after it.
    setup.answers = [&asked, released](const QString&) {
        ++asked;
        released.wait();
        return true;
    };
    MediaOfflineStore offline(jobs, m_dir->path());
    offline.setReconnectFolderPath(m_dir->filePath(QStringLiteral("nowhere")));
    offline.setNetworkProbe(setup);
    offline.scan({missingHere, shared, asset(QStringLiteral("shared2"), share + QStringLiteral("/b.mov"))});
    // Both conditions are needed: the probe has been asked, and its time limit is registered on
    // the clock. Moving the clock earlier would miss the limit.
    ASSERT_TRUE(QTest::qWaitFor([&] { return asked.load() == 1 && clock.pendingCount() == 1; }, 600'000));
    QCoreApplication::processEvents();
    EXPECT_TRUE(offline.isScanning()) << "the bound has not passed";
    // Checks the exact limit: at 3999 ms the scan still waits, and one more millisecond makes 4000
    // and ends it.
    clock.advance(3999);
    QCoreApplication::processEvents();
    EXPECT_TRUE(offline.isScanning());
    clock.advance(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !offline.isScanning(); }, 600'000));
    ASSERT_EQ(offline.offlineEntries().size(), 3);
    EXPECT_EQ(offline.offlineEntries()[0].status, Status::missing);
    EXPECT_EQ(offline.offlineEntries()[1].status, Status::networkUnavailable);
    EXPECT_EQ(offline.offlineEntries()[2].status, Status::networkUnavailable);
    EXPECT_EQ(asked.load(), 1) << "one probe per share";

    // While that probe still hangs, the reconnect list names the share at once.
    MediaReconnectStore reconnect(jobs, m_dir->path());
    // The clock is not advanced again, so this load can finish only if it does not wait for a new
    // time limit.
    reconnect.setNetworkProbe(setup);
    reconnect.loadMissing({shared});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !reconnect.isLoading(); }, 600'000));
    ASSERT_EQ(reconnect.offlineFiles().size(), 1);
    EXPECT_EQ(rawValue(reconnect.offlineFiles()[0].reason), QStringLiteral("Network Share Unavailable"));
}

TEST_F(OfflineMediaReasons, AShareThatAnswersOrALocalDiskLeavesThePlainReason)
{
    struct Case {
        const char* type;
        bool answers;
    };
    const QString share = m_dir->filePath(QStringLiteral("mnt/nas"));
    // The cifs share is asked once and answers, so the file is simply missing there. The ext4
    // mount would answer false, but as a local type it is not asked, and the count stays 0.
    for (const Case& c : {Case{"cifs", true}, Case{"ext4", false}}) {
        SCOPED_TRACE(c.type);
        std::atomic<int> asked{0};
        NetworkProbeSetup setup;
        setup.mountTableSource = mountTable(share, QString::fromLatin1(c.type));
        setup.answers = [&asked, answers = c.answers](const QString&) {
            ++asked;
            return answers;
        };
        MediaOfflineStore offline(jobs, m_dir->path());
        offline.setReconnectFolderPath(m_dir->filePath(QStringLiteral("nowhere")));
        offline.setNetworkProbe(setup);
        scan(offline, {asset(QStringLiteral("x"), share + QStringLiteral("/x.mov"))});
        ASSERT_EQ(offline.offlineEntries().size(), 1);
        EXPECT_EQ(offline.offlineEntries()[0].status, Status::missing);
        EXPECT_EQ(asked.load(), c.answers ? 1 : 0) << "only network file systems are probed";
    }
}

TEST(OfflineMediaReasonsMountTable, ReadsMountPointsAndTypesAndFindsTheHoldingMount)
{
    // The number of optional fields before the lone dash varies here from none to two ("shared:3
    // master:1"), so the type has to be found from the dash and not by a fixed position. The
    // garbage line is dropped, which leaves four entries from five lines.
    const QByteArray text = "22 1 8:1 / / rw - ext4 /dev/sda1 rw\n"
                            "30 22 0:40 / /srv rw shared:2 - nfs4 a:/srv rw\n"
                            "31 30 0:41 / /srv/My\\040Films rw shared:3 master:1 - fuse.sshfs b:/f rw\n"
                            "garbage line\n"
                            "32 22 0:42 / /srvx rw - tmpfs none rw\n";
    const QList<MountEntry> mounts = MountTable::parse(text);
    ASSERT_EQ(mounts.size(), 4);
    EXPECT_EQ(mounts[2].mountPoint, QStringLiteral("/srv/My Films"));
    // The deepest mount that holds the path wins. "/srv/My Films/a.mov" lies under "/", "/srv" and
    // "/srv/My Films", and the last gives the type; "/home/a.mov" has no closer mount than "/".
    const struct {
        const char* path;
        const char* type;
    } cases[] = {
        {"/srv/My Films/a.mov", "fuse.sshfs"},
        {"/srv/other/a.mov", "nfs4"},
        {"/srvx/a.mov", "tmpfs"},
        {"/home/a.mov", "ext4"},
    };
    // The result can be dereferenced because the table has a "/" entry, which holds any absolute
    // path.
    for (const auto& c : cases)
        EXPECT_EQ(MountTable::mountFor(mounts, QString::fromLatin1(c.path))->fsType, QString::fromLatin1(c.type))
            << c.path;
    EXPECT_TRUE(MountTable::isNetworkType(QStringLiteral("smb3")));
    EXPECT_TRUE(MountTable::isNetworkType(QStringLiteral("9p")));
    EXPECT_FALSE(MountTable::isNetworkType(QStringLiteral("ext4")));
    // A bare "fuse" does not say what lies behind the mount, so it is not counted as a network
    // type.
    EXPECT_FALSE(MountTable::isNetworkType(QStringLiteral("fuse")));
}
