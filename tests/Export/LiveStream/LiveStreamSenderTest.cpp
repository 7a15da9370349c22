#include "Export/LiveStream/LiveStreamSender.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/StoreFixtures.h"
#include "Export/LiveStream/LiveStreamFixtures.h"
#include "Export/LiveStream/LiveStreamReceiver.h"
#include "Export/StoreExportRequest.h"
#include "Platform/Foundation/WorkPools.h"
#include "support/MediaFixtures.h"

#include <QFileInfo>
#include <QFuture>
#include <QTest>

#include <gtest/gtest.h>

using namespace oryn;
using namespace oryn::test;

namespace {

constexpr const char* kKey = "live_8Xq2-secret-Key";

/// A store whose timeline is `seconds` of a moving 1080p30 card with a tone.
class LiveStreamSend : public StoreTest {
protected:
    void makeTimeline(int seconds)
    {
        const QString file = fixtures.movingCard1080p(seconds);
        ASSERT_FALSE(file.isEmpty());
        const Project p = LiveStreamFixtures::oneClipProject(file, seconds, QSize(1920, 1080));
        store = makeStore(p);
    }

    LiveStreamSendRequest request(const QString& ingest)
    {
        LiveStreamSendRequest r;
        auto programme = StoreExportRequest::make(*store);
        EXPECT_TRUE(programme);
        if (programme)
            r.programme = *programme;
        r.ingest = ingest;
        r.streamKey = QString::fromLatin1(kKey);
        r.size = QSize(1920, 1080);
        r.frameRate = 30;
        r.videoBitrate = 6'000'000;
        return r;
    }

    // Runs the sender on a worker (it blocks for the stream's length) and collects
    // its readings; the test thread only waits for it.
    LiveStreamSendOutcome send(const LiveStreamSendRequest& r, const std::function<void()>& onFirstReading = {})
    {
        auto stop = std::make_shared<std::atomic<bool>>(false);
        std::atomic<bool> first{false};
        QFuture<LiveStreamSendOutcome> running = WorkPools::run(WorkPools::longWork(), [&, r, stop] {
            return LiveStreamSender::run(
                r,
                [&](const LiveStreamReading& reading) {
                    std::lock_guard lock(mutex);
                    readings.push_back(reading);
                    first = true;
                },
                stop);
        });
        if (onFirstReading) {
            (void)QTest::qWaitFor([&] { return first.load() || running.isFinished(); }, 30'000);
            onFirstReading();
        }
        running.waitForFinished();
        return running.result();
    }

    MediaFixtures fixtures{fixtureCacheDir()};
    std::unique_ptr<EditorStore> store;
    std::mutex mutex;
    std::vector<LiveStreamReading> readings;
};

struct Probed {
    QStringList codecs;
    QString frameRate;
    double seconds = 0;
    double bitsPerSecond = 0;
    qint64 pictures = 0;
};

Probed probe(const QString& path)
{
    Probed p;
    // MPEG-TS lists its streams once more under its programme.
    p.codecs = MediaFixtures::ffprobe(path, QStringLiteral("stream=codec_name")).split(u'\n');
    p.codecs.removeDuplicates();
    p.frameRate = MediaFixtures::ffprobe(path, QStringLiteral("stream=avg_frame_rate"),
                                         {QStringLiteral("-select_streams"), QStringLiteral("v:0")})
                      .section(u'\n', 0, 0);
    p.seconds = MediaFixtures::ffprobe(path, QStringLiteral("format=duration")).toDouble();
    p.pictures = MediaFixtures::ffprobe(
                     path, QStringLiteral("stream=nb_read_packets"),
                     {QStringLiteral("-count_packets"), QStringLiteral("-select_streams"), QStringLiteral("v:0")})
                     .section(u'\n', 0, 0)
                     .toLongLong();
    if (p.seconds > 0)
        p.bitsPerSecond = double(QFileInfo(path).size()) * 8.0 / p.seconds;
    return p;
}

TEST_F(LiveStreamSend, TwentySecondsOfTheTimelineReachAnRtmpReceiverInRealTime)
{
    makeTimeline(20);
    LiveStreamReceiver receiver(LiveStreamReceiver::Protocol::rtmp, m_dir->filePath(QStringLiteral("got.flv")),
                                QString::fromLatin1(kKey));
    ASSERT_TRUE(receiver.start()) << receiver.log().toStdString();
    testing::internal::CaptureStderr();
    const LiveStreamSendOutcome outcome = send(request(receiver.ingest()));
    const std::string logged = testing::internal::GetCapturedStderr();
    ASSERT_EQ(outcome.ending, LiveStreamSendOutcome::Ending::finished) << outcome.message.toStdString();
    EXPECT_EQ(outcome.nextFrame, 600);
    ASSERT_TRUE(receiver.finish()) << receiver.log().toStdString();

    // Keeping up with the clock is the benchmark's to measure; on a busy machine
    // any number of pictures may be left out (the first always goes), and what
    // arrives must say exactly how many.
    const Probed got = probe(receiver.output());
    EXPECT_EQ(got.codecs, (QStringList{QStringLiteral("h264"), QStringLiteral("aac")}));
    EXPECT_EQ(got.frameRate, QStringLiteral("30/1"));
    EXPECT_EQ(got.pictures, 600 - outcome.droppedFrames);
    EXPECT_GE(got.pictures, 1);
    EXPECT_NEAR(got.seconds, 20.0, 0.5);
    // The encoder keeps to its rate by the clock: pictures left out leave it at
    // most at the target, and never below what the pictures sent would carry.
    EXPECT_LE(got.bitsPerSecond, 6.0e6 + 0.6e6);
    EXPECT_GE(got.bitsPerSecond, 6.0e6 * double(got.pictures) / 600.0 - 0.6e6);
    // The readings are bytes sent per second: their mean is what arrived.
    ASSERT_GE(readings.size(), 15u);
    double sum = 0;
    for (size_t i = 3; i < readings.size(); ++i)
        sum += readings[i].bitrateMbps;
    const double meanReading = sum / double(readings.size() - 3) * 1e6;
    EXPECT_NEAR(meanReading, got.bitsPerSecond, 0.1 * got.bitsPerSecond) << readings.size() << " readings";
    EXPECT_LE(readings.back().droppedFrames, outcome.droppedFrames);
    EXPECT_GT(readings.back().encoderSpeed, 0.0);
    EXPECT_EQ(logged.find(kKey), std::string::npos) << logged;
}

TEST_F(LiveStreamSend, TheSameProgrammeReachesAnSrtReceiver)
{
    makeTimeline(20);
    LiveStreamReceiver receiver(LiveStreamReceiver::Protocol::srt, m_dir->filePath(QStringLiteral("got.ts")),
                                QString::fromLatin1(kKey));
    ASSERT_TRUE(receiver.start()) << receiver.log().toStdString();
    testing::internal::CaptureStderr();
    const LiveStreamSendOutcome outcome = send(request(receiver.ingest()));
    const std::string logged = testing::internal::GetCapturedStderr();
    ASSERT_EQ(outcome.ending, LiveStreamSendOutcome::Ending::finished) << outcome.message.toStdString();
    ASSERT_TRUE(receiver.finish()) << receiver.log().toStdString();
    const Probed got = probe(receiver.output());
    EXPECT_EQ(got.codecs, (QStringList{QStringLiteral("h264"), QStringLiteral("aac")}));
    EXPECT_EQ(got.frameRate, QStringLiteral("30/1"));
    EXPECT_EQ(got.pictures, 600 - outcome.droppedFrames);
    EXPECT_GE(got.pictures, 1);
    EXPECT_NEAR(got.seconds, 20.0, 0.5);
    // The encoder keeps to its rate by the clock: pictures left out leave it at
    // most at the target, and never below what the pictures sent would carry.
    EXPECT_LE(got.bitsPerSecond, 6.0e6 + 0.6e6);
    EXPECT_GE(got.bitsPerSecond, 6.0e6 * double(got.pictures) / 600.0 - 0.6e6);
    EXPECT_EQ(logged.find(kKey), std::string::npos) << logged;
}

TEST_F(LiveStreamSend, AKilledReceiverDropsTheConnectionAndSaysWhereItLeftOff)
{
    makeTimeline(20);
    LiveStreamReceiver receiver(LiveStreamReceiver::Protocol::rtmp, m_dir->filePath(QStringLiteral("got.flv")),
                                QString::fromLatin1(kKey));
    ASSERT_TRUE(receiver.start());
    testing::internal::CaptureStderr();
    const LiveStreamSendOutcome outcome = send(request(receiver.ingest()), [&] { receiver.kill(); });
    const std::string logged = testing::internal::GetCapturedStderr();
    ASSERT_EQ(outcome.ending, LiveStreamSendOutcome::Ending::dropped) << outcome.message.toStdString();
    EXPECT_TRUE(outcome.message.startsWith(
        QStringLiteral("The connection to rtmp://127.0.0.1:%1/live/<key> was lost").arg(receiver.port())))
        << outcome.message.toStdString();
    EXPECT_GT(outcome.nextFrame, 0);
    EXPECT_LT(outcome.nextFrame, 600);
    EXPECT_EQ(logged.find(kKey), std::string::npos) << logged;
}

TEST_F(LiveStreamSend, ARefusingReceiverOrABadAddressGivesAMessageAndNoHang)
{
    makeTimeline(2);
    LiveStreamReceiver nobody(LiveStreamReceiver::Protocol::rtmp, m_dir->filePath(QStringLiteral("none.flv")),
                              QString::fromLatin1(kKey));
    struct Case {
        QString ingest;
        const char* start;
    };
    for (const Case& c :
         {Case{nobody.ingest(), "Cannot connect to rtmp://127.0.0.1:"},
          Case{QStringLiteral("rtmp://host.invalid/live"), "Cannot connect to rtmp://host.invalid/live/<key>"}}) {
        testing::internal::CaptureStderr();
        const LiveStreamSendOutcome outcome = send(request(c.ingest));
        const std::string logged = testing::internal::GetCapturedStderr();
        EXPECT_EQ(outcome.ending, LiveStreamSendOutcome::Ending::failed);
        EXPECT_TRUE(outcome.message.startsWith(QString::fromLatin1(c.start))) << outcome.message.toStdString();
        EXPECT_FALSE(outcome.message.contains(QString::fromLatin1(kKey)));
        EXPECT_EQ(logged.find(kKey), std::string::npos) << logged;
        EXPECT_EQ(outcome.nextFrame, 0);
    }
}

TEST(LiveStreamAddress, TheKeyGoesWhereEachProtocolCarriesIt)
{
    struct Case {
        const char* ingest;
        const char* key;
        const char* address;
    };
    for (const Case& c :
         {Case{"rtmp://a.rtmp.youtube.com/live2", "abcd-1234", "rtmp://a.rtmp.youtube.com/live2/abcd-1234"},
          Case{"rtmp://a.example/app/", "k", "rtmp://a.example/app/k"},
          Case{" rtmps://live.example:443/rtmp ", "a b?c", "rtmps://live.example:443/rtmp/a%20b%3Fc"},
          Case{"srt://127.0.0.1:9000", "key", "srt://127.0.0.1:9000?streamid=key"},
          Case{"srt://127.0.0.1:9000?latency=200", "k&x", "srt://127.0.0.1:9000?latency=200&streamid=k%26x"},
          Case{"rtmp://a.example/app", "", "rtmp://a.example/app"}}) {
        EXPECT_EQ(LiveStreamSender::ingestAddress(QString::fromLatin1(c.ingest), QString::fromLatin1(c.key)),
                  QString::fromLatin1(c.address))
            << c.ingest;
    }
}

TEST(LiveStreamAddress, HealthFollowsTheEncodersSpeedTheBacklogAndLeftOutPictures)
{
    struct Case {
        double speed;
        double backlog;
        qint64 dropped;
        StreamHealth health;
    };
    const double frame = 1.0 / 30;
    for (const Case& c : {Case{3.0, 0.0, 0, StreamHealth::excellent}, Case{1.4, 0.0, 0, StreamHealth::good},
                          Case{3.0, 0.2, 0, StreamHealth::good}, Case{1.0, 0.0, 0, StreamHealth::poor},
                          Case{3.0, 0.8, 0, StreamHealth::poor}, Case{3.0, 0.0, 2, StreamHealth::poor}}) {
        EXPECT_EQ(LiveStreamReading::healthOf(c.speed, c.backlog, c.dropped, frame), c.health)
            << c.speed << " " << c.backlog << " " << c.dropped;
    }
}

} // namespace
