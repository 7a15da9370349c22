#include "Export/LiveStream/LiveStreamSession.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/LiveStream/LiveStreamStore.h"
#include "Core/Store/StoreFixtures.h"
#include "Export/LiveStream/LiveStreamFixtures.h"
#include "Export/LiveStream/LiveStreamReceiver.h"
#include "Export/StoreExportRequest.h"
#include "Platform/Foundation/FakePacingClock.h"
#include "Platform/Foundation/FakeScheduler.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Platform/Security/InMemorySecretStore.h"
#include "support/MediaFixtures.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace oryn;
using namespace oryn::test;

namespace {

using namespace std::chrono_literals;

constexpr const char* kKey = "sessionKey-77";
// Only a hang waits this long: the stream's clock is the test's, not the machine's.
constexpr int kHangMs = 600'000;

/// A session over a store whose timeline is `seconds` of the moving 1080p card, a
/// fake clock for its delays, a fake pacing clock for the sender (on which no
/// picture is late) and a loopback receiver.
class LiveStreamSessionTest : public StoreTest {
protected:
    void makeTimeline(int seconds)
    {
        session.reset();
        stream.reset();
        const Project p = LiveStreamFixtures::oneClipProject(fixtures.movingCard1080p(LiveStreamFixtures::kCardSeconds),
                                                             seconds, QSize(1280, 720));
        store = makeStore(p);
        stream = std::make_unique<LiveStreamStore>(&secrets, clock);
        pacing = std::make_shared<FakePacingClock>();
        session = std::make_unique<LiveStreamSession>(
            *stream, jobs, clock, [this] { return StoreExportRequest::make(*store); },
            [this] { return store->playheadFrame(); }, pacing);
    }
    // Whether the sender reached the pacing clock's limit and waits there; what it
    // measured until then has reached the stream store.
    bool heldAtTheLimit()
    {
        const bool held =
            QTest::qWaitFor([&] { return pacing->isHeld() || !session->isSending(); }, kHangMs) && pacing->isHeld();
        QCoreApplication::sendPostedEvents();
        return held;
    }
    void configure(const QString& ingest)
    {
        stream->choosePlatform(StreamPlatform::custom);
        StreamConfig c = stream->config();
        c.rtmpURL = ingest;
        c.streamKey = QString::fromLatin1(kKey);
        c.resolution = QStringLiteral("720p");
        c.videoBitrateMbps = 2.0;
        stream->setConfig(c);
    }
    void TearDown() override
    {
        session.reset();
        jobs.waitForIdle();
        StoreTest::TearDown();
    }

    MediaFixtures fixtures{fixtureCacheDir()};
    FakeScheduler clock;
    std::shared_ptr<FakePacingClock> pacing;
    InMemorySecretStore secrets;
    JobRegistry jobs{2};
    std::unique_ptr<EditorStore> store;
    std::unique_ptr<LiveStreamStore> stream;
    std::unique_ptr<LiveStreamSession> session;
};

TEST_F(LiveStreamSessionTest, AKilledReceiverShowsDroppedAndReconnectsAtOneTwoFourEightAndSixteenSeconds)
{
    makeTimeline(20);
    LiveStreamReceiver receiver(LiveStreamReceiver::Protocol::rtmp, m_dir->filePath(QStringLiteral("got.flv")),
                                QString::fromLatin1(kKey));
    ASSERT_TRUE(receiver.start());
    configure(receiver.ingest());
    // The receiver goes away three seconds into the stream.
    pacing->holdAt(3s);
    ASSERT_TRUE(session->goLive());
    EXPECT_TRUE(stream->isLive());
    ASSERT_TRUE(heldAtTheLimit()) << session->message().toStdString();
    // The encoder holds its first pictures a moment; three seconds measure the stream.
    EXPECT_GT(stream->bitrateMbps().value_or(0), 0.5);
    EXPECT_EQ(stream->droppedFrames(), 0) << "no picture was late";
    EXPECT_EQ(stream->streamHealth(), StreamHealth::excellent);
    receiver.kill();
    pacing->runFreely();
    ASSERT_TRUE(QTest::qWaitFor([&] { return stream->streamHealth() == StreamHealth::dropped; }, kHangMs));
    EXPECT_TRUE(stream->isLive()) << "a dropped stream stays on air while it reconnects";
    for (const int delay : LiveStreamSession::kReconnectDelaysSeconds) {
        ASSERT_EQ(session->reconnectingIn(), delay) << session->message().toStdString();
        EXPECT_EQ(session->message(), QStringLiteral("Connection lost. Reconnecting in %1 s…").arg(delay));
        clock.advance(qint64(delay) * 1000 - 1);
        EXPECT_EQ(session->reconnectingIn(), delay) << "not before its time";
        clock.advance(1);
        EXPECT_FALSE(session->reconnectingIn());
        // Nobody listens any more: the try is refused and the next delay follows.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return !session->isSending() && (session->reconnectingIn().has_value() || !stream->isLive()); },
            kHangMs));
    }
    EXPECT_FALSE(stream->isLive());
    EXPECT_TRUE(
        session->message().startsWith(QStringLiteral("The stream ended: it could not reconnect after 5 tries.")))
        << session->message().toStdString();
    EXPECT_FALSE(session->message().contains(QString::fromLatin1(kKey)));
}

TEST_F(LiveStreamSessionTest, TheStreamEndsByItselfAtTheEndOfTheTimelineAndEndStreamStopsItAtOnce)
{
    // Long enough for the receiver to have read the stream's layout before it ends.
    makeTimeline(6);
    {
        LiveStreamReceiver receiver(LiveStreamReceiver::Protocol::rtmp, m_dir->filePath(QStringLiteral("a.flv")),
                                    QString::fromLatin1(kKey));
        ASSERT_TRUE(receiver.start());
        configure(receiver.ingest());
        ASSERT_TRUE(session->goLive());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !stream->isLive(); }, kHangMs));
        EXPECT_EQ(session->message(),
                  QStringLiteral("The stream has ended: the programme reached the end of the timeline."));
        ASSERT_TRUE(receiver.finish()) << receiver.log().toStdString();
        EXPECT_NEAR(MediaFixtures::ffprobe(receiver.output(), QStringLiteral("format=duration")).toDouble(), 6.0, 0.3);
    }
    {
        makeTimeline(20);
        LiveStreamReceiver receiver(LiveStreamReceiver::Protocol::rtmp, m_dir->filePath(QStringLiteral("b.flv")),
                                    QString::fromLatin1(kKey));
        ASSERT_TRUE(receiver.start());
        configure(receiver.ingest());
        // "End Stream" four seconds into the stream.
        pacing->holdAt(4s);
        ASSERT_TRUE(session->goLive());
        ASSERT_TRUE(heldAtTheLimit()) << session->message().toStdString();
        EXPECT_TRUE(stream->bitrateMbps().has_value());
        session->endStream();
        EXPECT_FALSE(stream->isLive());
        EXPECT_EQ(stream->streamHealth(), StreamHealth::idle);
        // The sender closes the stream cleanly: the receiver ends its file by itself,
        // with nothing from after the stop (the encoder may still have held the
        // last pictures before it).
        ASSERT_TRUE(receiver.finish());
        const double seconds = MediaFixtures::ffprobe(receiver.output(), QStringLiteral("format=duration")).toDouble();
        EXPECT_GT(seconds, 2.0);
        EXPECT_LE(seconds, 4.1);
    }
}

TEST_F(LiveStreamSessionTest, ARefusedFirstConnectionEndsTheBroadcastWithTheReasonAndNoRetry)
{
    makeTimeline(2);
    LiveStreamReceiver nobody(LiveStreamReceiver::Protocol::rtmp, m_dir->filePath(QStringLiteral("none.flv")),
                              QString::fromLatin1(kKey));
    configure(nobody.ingest());
    ASSERT_TRUE(session->goLive());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !stream->isLive(); }, kHangMs));
    EXPECT_FALSE(session->reconnectingIn());
    EXPECT_TRUE(session->message().startsWith(
        QStringLiteral("Cannot connect to rtmp://127.0.0.1:%1/live/<key>").arg(nobody.port())))
        << session->message().toStdString();
}

TEST_F(LiveStreamSessionTest, GoingLiveNeedsATimelineAndAUsableAddress)
{
    makeTimeline(2);
    configure(QStringLiteral("http://example.com/live"));
    const auto refused = session->goLive();
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), QStringLiteral("The ingest address must start with rtmp://, rtmps:// or srt://."));
    EXPECT_FALSE(stream->isLive());
    LiveStreamSession empty(
        *stream, jobs, clock, [] { return std::optional<TimelineExportRequest>(); }, [] { return qint64(0); });
    configure(QStringLiteral("rtmp://127.0.0.1:1/live"));
    const auto none = empty.goLive();
    ASSERT_FALSE(none);
    EXPECT_EQ(none.error(), QStringLiteral("There is no timeline to stream."));
    EXPECT_FALSE(stream->isLive());
}

} // namespace
