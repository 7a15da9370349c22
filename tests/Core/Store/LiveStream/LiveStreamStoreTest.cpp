#include "Core/Store/LiveStream/LiveStreamStore.h"
#include "Platform/Foundation/FakeScheduler.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Platform/Security/InMemorySecretStore.h"
#include "Platform/Security/LibsecretStore.h"
#include "support/HeldSecretStore.h"

#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

namespace oryn {
namespace {

// Waits until the store's key read, and any write of a typed key, have come back.
void waitForKey(LiveStreamStore& store)
{
    const auto settled = [&] { return !store.isKeyPending() && !store.isKeySaving(); };
    if (settled())
        return;
    QEventLoop loop;
    QObject::connect(&store, &LiveStreamStore::changed, &loop, [&] {
        if (settled())
            loop.quit();
    });
    QTimer::singleShot(30'000, &loop, &QEventLoop::quit);
    loop.exec();
}

TEST(LiveStream, ANewStoreHasTheDefaultsAndMeasuresNothing)
{
    FakeScheduler clock;
    InMemorySecretStore secrets;
    LiveStreamStore store(&secrets, clock);
    const StreamConfig& c = store.config();
    EXPECT_EQ(c.platform, StreamPlatform::youtube);
    EXPECT_TRUE(c.rtmpURL.isEmpty());
    EXPECT_EQ(c.videoBitrateMbps, 6.0);
    EXPECT_EQ(c.audioBitrate, 128);
    EXPECT_EQ(c.resolution, QStringLiteral("1080p"));
    EXPECT_EQ(c.frameRate, 30);
    EXPECT_TRUE(c.useHardwareEncoding);
    EXPECT_EQ(c.latency, StreamLatency::normal);
    EXPECT_TRUE(c.reconnectOnDrop);
    EXPECT_FALSE(store.isLive());
    EXPECT_FALSE(store.bitrateMbps());
    EXPECT_FALSE(store.viewerCount());
    EXPECT_EQ(store.streamHealth(), StreamHealth::idle);
    EXPECT_EQ(StreamPlatformInfo::displayName(StreamPlatform::linkedin), QStringLiteral("LinkedIn Live (Coming Soon)"));
}

TEST(LiveStream, OnlyAnRtmpRtmpsOrSrtAddressWithAHostCanGoLive)
{
    struct Case {
        const char* address;
        bool usable;
    };
    for (const Case& c :
         {Case{"", false}, Case{"rtmp://", false}, Case{"http://example.com/live", false},
          Case{"file:///tmp/x.flv", false}, Case{"rtmp:///app", false}, Case{"rtmp://a.rtmp.youtube.com/live2", true},
          Case{"rtmps://live.example.com:443/rtmp", true}, Case{"srt://127.0.0.1:9000", true},
          Case{"  srt://127.0.0.1:9000  ", true}}) {
        EXPECT_EQ(!StreamConfig::addressProblem(QString::fromLatin1(c.address)).has_value(), c.usable) << c.address;
    }
    FakeScheduler clock;
    InMemorySecretStore secrets;
    LiveStreamStore store(&secrets, clock);
    store.choosePlatform(StreamPlatform::custom);
    EXPECT_EQ(store.config().rtmpURL, QStringLiteral("rtmp://"));
    StreamConfig c = store.config();
    c.streamKey = QStringLiteral("k");
    store.setConfig(c);
    EXPECT_FALSE(store.startStream());
    EXPECT_FALSE(store.isLive());
    store.choosePlatform(StreamPlatform::instagram);
    EXPECT_EQ(store.config().platform, StreamPlatform::custom) << "a platform that cannot be chosen changes nothing";
    store.choosePlatform(StreamPlatform::youtube);
    EXPECT_TRUE(store.startStream());
    store.endStream();

    // A stored configuration naming a platform that cannot be chosen says why it cannot go live.
    c = store.config();
    c.platform = StreamPlatform::linkedin;
    store.setConfig(c);
    EXPECT_EQ(store.goLiveProblem(),
              QStringLiteral("LinkedIn Live needs official partner approval; ORYN cannot stream to it."));
    EXPECT_FALSE(store.startStream());
}

TEST(LiveStream, TheKeyLivesOnlyInTheSecretStoreAndNeverInALoggedAddress)
{
    FakeScheduler clock;
    InMemorySecretStore secrets;
    {
        LiveStreamStore store(&secrets, clock);
        StreamConfig c = store.config();
        c.streamKey = QStringLiteral("abcd-1234-SECRET");
        store.setConfig(c);
    }
    EXPECT_EQ(secrets.load(QString::fromLatin1(LiveStreamStore::kStreamKeySecret)), QByteArray("abcd-1234-SECRET"));
    JobRegistry jobs{1};
    LiveStreamStore again(&secrets, clock);
    again.loadKey(jobs);
    waitForKey(again);
    EXPECT_EQ(again.config().streamKey, QStringLiteral("abcd-1234-SECRET"));

    for (const auto& [address, expected] :
         {std::pair{"rtmp://a.rtmp.youtube.com/live2/abcd-1234-SECRET", "rtmp://a.rtmp.youtube.com/live2/<key>"},
          std::pair{"rtmp://user:pass@host/app/abcd-1234-SECRET", "rtmp://host/app/<key>"},
          std::pair{"srt://127.0.0.1:9000?streamid=abcd-1234-SECRET&passphrase=p", "srt://127.0.0.1:9000?<hidden>"}}) {
        const QString shown = StreamConfig::redacted(QString::fromLatin1(address), QStringLiteral("abcd-1234-SECRET"));
        EXPECT_EQ(shown.toStdString(), std::string(expected));
        EXPECT_FALSE(shown.contains(QStringLiteral("SECRET")));
    }

    // Without a secret store the key is not kept and going live is refused.
    LiveStreamStore bare(nullptr, clock);
    bare.choosePlatform(StreamPlatform::twitch);
    StreamConfig c = bare.config();
    c.streamKey = QStringLiteral("k");
    bare.setConfig(c);
    const auto refused = bare.startStream();
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(),
              QStringLiteral("Going live needs the system keyring to hold the stream key; none is available."));
}

/// A keyring that answers but keeps nothing (locked, or refusing).
class RefusingSecretStore : public SecretStore {
public:
    bool save(const QString&, const QByteArray&) override { return false; }
    std::optional<QByteArray> load(const QString&) override { return std::nullopt; }
    bool remove(const QString&) override { return true; }
};

TEST(LiveStream, AKeyTheKeyringWouldNotKeepCannotGoLive)
{
    FakeScheduler clock;
    RefusingSecretStore secrets;
    LiveStreamStore store(&secrets, clock);
    store.choosePlatform(StreamPlatform::youtube);
    StreamConfig c = store.config();
    c.streamKey = QStringLiteral("abcd");
    store.setConfig(c);
    const auto refused = store.startStream();
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(),
              QStringLiteral("Going live needs the system keyring to hold the stream key; none is available."));
    EXPECT_FALSE(store.isLive());
    InMemorySecretStore working;
    LiveStreamStore kept(&working, clock);
    kept.choosePlatform(StreamPlatform::youtube);
    kept.setConfig(c);
    EXPECT_TRUE(kept.startStream());
}

// The stored key comes from the real keyring on a job, never on this thread; while
// it is read, going live waits for it, and a key typed meanwhile wins.
TEST(LiveStream, TheStoredKeyIsReadOffThisThreadWhileGoingLiveWaits)
{
    if (!LibsecretStore::serviceAvailable())
        GTEST_SKIP() << "No Secret Service on the session bus (run the tests through scripts/run-tests.sh)";
    const QString name = QString::fromLatin1(LiveStreamStore::kStreamKeySecret);
    LibsecretStore keyring(QStringLiteral("org.oryn.Secret.LiveStreamTest"));
    ASSERT_TRUE(keyring.save(name, "stored-KEY-77"));
    test::HeldSecretStore held(keyring);
    FakeScheduler clock;
    JobRegistry jobs{1};
    {
        LiveStreamStore store(&held, clock);
        store.choosePlatform(StreamPlatform::youtube);
        EXPECT_FALSE(store.isKeyPending());
        store.loadKey(jobs);
        EXPECT_TRUE(store.isKeyPending());
        held.entered.acquire();
        EXPECT_NE(held.readThread.load(), QThread::currentThread());
        const auto waiting = store.startStream();
        ASSERT_FALSE(waiting);
        EXPECT_EQ(waiting.error(), QStringLiteral("Reading the stream key from the keyring…"));
        held.release.release();
        waitForKey(store);
        EXPECT_FALSE(store.isKeyPending());
        EXPECT_EQ(store.config().streamKey, QStringLiteral("stored-KEY-77"));
        EXPECT_TRUE(store.startStream());
        store.endStream();
    }
    {
        LiveStreamStore store(&held, clock);
        store.loadKey(jobs);
        held.entered.acquire();
        StreamConfig c = store.config();
        c.streamKey = QStringLiteral("typed-KEY");
        store.setConfig(c);
        held.release.release();
        waitForKey(store);
        EXPECT_EQ(store.config().streamKey, QStringLiteral("typed-KEY"));
        EXPECT_EQ(keyring.load(name), QByteArray("typed-KEY"));
    }
    EXPECT_TRUE(keyring.remove(name));
}

// Once the store reads its key on jobs it writes a typed key on them too: the
// keyring is never waited for on this thread, going live waits for the write, and
// keys typed while one is written end with the last in the keyring.
TEST(LiveStream, ATypedKeyIsWrittenOffThisThreadAndTheLastOneWins)
{
    InMemorySecretStore keyring;
    test::HeldSecretStore held(keyring);
    FakeScheduler clock;
    JobRegistry jobs{2};
    LiveStreamStore store(&held, clock);
    store.choosePlatform(StreamPlatform::youtube);
    store.loadKey(jobs);
    held.release.release();
    waitForKey(store);
    held.holdSaves = true;
    StreamConfig c = store.config();
    c.streamKey = QStringLiteral("first");
    store.setConfig(c);
    EXPECT_TRUE(store.isKeySaving());
    held.saveEntered.acquire();
    EXPECT_NE(held.saveThread.load(), QThread::currentThread());
    const auto waiting = store.startStream();
    ASSERT_FALSE(waiting);
    EXPECT_EQ(waiting.error(), QStringLiteral("Saving the stream key to the keyring…"));
    for (const char* key : {"second", "third"}) {
        c.streamKey = QString::fromLatin1(key);
        store.setConfig(c);
    }
    held.saveRelease.release(8);
    waitForKey(store);
    ASSERT_FALSE(store.isKeySaving());
    EXPECT_EQ(keyring.load(QString::fromLatin1(LiveStreamStore::kStreamKeySecret)), QByteArray("third"));
    const QList<QByteArray> written = held.written();
    ASSERT_FALSE(written.isEmpty());
    EXPECT_EQ(written.first(), QByteArray("first"));
    EXPECT_EQ(written.last(), QByteArray("third"));
    EXPECT_LE(written.size(), 2) << "keys typed during a write are coalesced into one";
    EXPECT_TRUE(store.startStream());
    store.endStream();
    jobs.waitForIdle();
}

TEST(LiveStream, TheClockCountsWhileLiveAndStopsAtTheEnd)
{
    FakeScheduler clock;
    InMemorySecretStore secrets;
    auto store = std::make_unique<LiveStreamStore>(&secrets, clock);
    store->choosePlatform(StreamPlatform::youtube);
    StreamConfig c = store->config();
    c.streamKey = QStringLiteral("k");
    store->setConfig(c);
    ASSERT_TRUE(store->startStream());
    clock.advance(5000);
    EXPECT_EQ(store->elapsedSeconds(), 5);
    EXPECT_EQ(store->elapsedLabel(), QStringLiteral("0:05"));
    EXPECT_FALSE(store->bitrateMbps());
    clock.advance(60'000);
    EXPECT_EQ(store->elapsedLabel(), QStringLiteral("1:05"));
    store->endStream();
    clock.advance(10'000);
    EXPECT_EQ(store->elapsedSeconds(), 65);
    ASSERT_TRUE(store->startStream());
    EXPECT_EQ(store->elapsedSeconds(), 0);
    store.reset();
    clock.advance(10'000);
    EXPECT_EQ(clock.pendingCount(), 0);
    for (const auto& [seconds, label] : {std::pair{0, "0:00"}, std::pair{245, "4:05"}, std::pair{3599, "59:59"},
                                         std::pair{3600, "1:00:00"}, std::pair{36123, "10:02:03"}})
        EXPECT_EQ(LiveStreamStore::elapsedLabel(seconds), QString::fromLatin1(label));
}

TEST(LiveStream, ReadingAConfigurationNeedsEveryKeyAndKnownTexts)
{
    const Json good = toJson(StreamConfig{});
    StreamConfig back;
    ASSERT_TRUE(fromJson(good, back));
    EXPECT_EQ(back, StreamConfig{});
    for (const auto& [key, _] : good.items()) {
        Json missing = good;
        missing.erase(key);
        EXPECT_FALSE(fromJson(missing, back)) << key;
    }
    for (const auto& [key, text] : {std::pair{"platform", "YouTube"}, std::pair{"latency", "Normal"}}) {
        Json bad = good;
        bad[key] = text;
        EXPECT_FALSE(fromJson(bad, back)) << key;
    }
}

} // namespace
} // namespace oryn
