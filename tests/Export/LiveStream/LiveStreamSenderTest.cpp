#include "Export/LiveStream/LiveStreamSender.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/StoreFixtures.h"
#include "Export/LiveStream/LiveStreamFixtures.h"
#include "Export/LiveStream/LiveStreamReceiver.h"
#include "Export/StoreExportRequest.h"
#include "Platform/Foundation/DirectWork.h"
#include "Platform/Foundation/FakePacingClock.h"
#include "support/MediaFixtures.h"

#include <QFileInfo>
#include <QFuture>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

using namespace oryn;
using namespace oryn::test;

namespace {

using namespace std::chrono_literals;

constexpr const char* kKey = "live_8Xq2-secret-Key";
// Only a hang waits this long: the stream's clock is the test's, not the machine's.
constexpr int kHangMs = 600'000;

/// A store whose timeline is `seconds` of a moving 1080p30 card with a tone (the
/// first seconds of one card that every timeline here shares), sent by a fake
/// pacing clock: the sender never waits for real time and nothing is late unless a
/// test makes it so.
class LiveStreamSend : public StoreTest {
protected:
    void makeTimeline(int seconds)
    {
        const QString file = fixtures.movingCard1080p(LiveStreamFixtures::kCardSeconds);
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
        r.clock = pacing;
        return r;
    }

    using Running = QFuture<LiveStreamSendOutcome>;

    // Runs the sender on a worker (it blocks for the stream's length) and collects
    // its readings, calling `afterReading` with their count on the sender's thread.
    // `meanwhile` runs on the test thread; after it the clock runs freely to the end.
    LiveStreamSendOutcome send(const LiveStreamSendRequest& r,
                               const std::function<void(const Running&)>& meanwhile = {})
    {
        auto stop = std::make_shared<std::atomic<bool>>(false);
        Running running = DirectWork::run(DirectWork::longWork(), [this, r, stop] {
            return LiveStreamSender::run(
                r,
                [this](const LiveStreamReading& reading) {
                    std::lock_guard lock(mutex);
                    readings.push_back(reading);
                    if (afterReading)
                        afterReading(readings.size());
                },
                stop);
        });
        if (meanwhile)
            meanwhile(running);
        pacing->runFreely();
        running.waitForFinished();
        return running.result();
    }

    // Whether the sender reached the clock's limit and waits there.
    bool heldAtTheLimit(const Running& running)
    {
        return QTest::qWaitFor([&] { return pacing->isHeld() || running.isFinished(); }, kHangMs) && pacing->isHeld();
    }

    MediaFixtures fixtures{fixtureCacheDir()};
    std::shared_ptr<FakePacingClock> pacing = std::make_shared<FakePacingClock>();
    std::unique_ptr<EditorStore> store;
    std::mutex mutex;
    std::vector<LiveStreamReading> readings;
    std::function<void(size_t)> afterReading;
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
    EXPECT_EQ(outcome.droppedFrames, 0) << "no picture was late";
    ASSERT_TRUE(receiver.finish()) << receiver.log().toStdString();

    const Probed got = probe(receiver.output());
    EXPECT_EQ(got.codecs, (QStringList{QStringLiteral("h264"), QStringLiteral("aac")}));
    EXPECT_EQ(got.frameRate, QStringLiteral("30/1"));
    EXPECT_EQ(got.pictures, 600);
    EXPECT_NEAR(got.seconds, 20.0, 0.2);
    // The encoder keeps to its rate by the clock.
    EXPECT_NEAR(got.bitsPerSecond, 6.0e6, 0.6e6);
    // One reading a second of the stream, after the first picture: bytes sent over
    // the last three seconds, and nothing behind.
    ASSERT_EQ(readings.size(), 19u);
    for (size_t i = 0; i < readings.size(); ++i) {
        const LiveStreamReading& r = readings[i];
        EXPECT_EQ(r.droppedFrames, 0) << i;
        EXPECT_EQ(r.backlogSeconds, 0.0) << i;
        EXPECT_EQ(r.health, StreamHealth::excellent) << i;
        EXPECT_GT(r.encoderSpeed, 0.0) << i;
        if (i > 0) {
            EXPECT_GE(r.bytesSent, readings[i - 1].bytesSent) << i;
        }
        if (i >= 3) {
            EXPECT_DOUBLE_EQ(r.bitrateMbps, double(r.bytesSent - readings[i - 3].bytesSent) * 8.0 / 3.0 / 1e6) << i;
        }
    }
    EXPECT_LE(readings.back().bytesSent, outcome.bytesSent);
    // Their mean is what arrived.
    double sum = 0;
    for (size_t i = 3; i < readings.size(); ++i)
        sum += readings[i].bitrateMbps;
    const double meanReading = sum / double(readings.size() - 3) * 1e6;
    EXPECT_NEAR(meanReading, got.bitsPerSecond, 0.1 * got.bitsPerSecond);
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
    EXPECT_EQ(outcome.droppedFrames, 0) << "no picture was late";
    ASSERT_TRUE(receiver.finish()) << receiver.log().toStdString();
    const Probed got = probe(receiver.output());
    EXPECT_EQ(got.codecs, (QStringList{QStringLiteral("h264"), QStringLiteral("aac")}));
    EXPECT_EQ(got.frameRate, QStringLiteral("30/1"));
    EXPECT_EQ(got.pictures, 600);
    EXPECT_NEAR(got.seconds, 20.0, 0.2);
    EXPECT_NEAR(got.bitsPerSecond, 6.0e6, 0.6e6);
    EXPECT_EQ(logged.find(kKey), std::string::npos) << logged;
}

// A stall of the encoder after the first reading makes the pictures due meanwhile
// late: those later than the latency allows are left out and counted, their sound
// still goes, and the stream is on time again once the stall is caught up.
TEST_F(LiveStreamSend, PicturesLaterThanTheLatencyAllowsAreLeftOutAndCounted)
{
    makeTimeline(7);
    struct Case {
        StreamLatency latency;
        // Frame 31 on is due from 1.033 s; the clock reads 2.01 s when it is drawn.
        // Left out: the frames due before 2.01 s less the latency's allowance.
        qint64 leftOut;
    };
    for (const Case& c :
         {Case{StreamLatency::normal, 15}, Case{StreamLatency::low, 22}, Case{StreamLatency::ultraLow, 28}}) {
        SCOPED_TRACE(int(c.latency));
        pacing = std::make_shared<FakePacingClock>();
        readings.clear();
        afterReading = [this](size_t count) {
            if (count == 1)
                pacing->advance(1010ms);
        };
        LiveStreamReceiver receiver(LiveStreamReceiver::Protocol::rtmp,
                                    m_dir->filePath(QStringLiteral("late%1.flv").arg(int(c.latency))),
                                    QString::fromLatin1(kKey));
        ASSERT_TRUE(receiver.start()) << receiver.log().toStdString();
        LiveStreamSendRequest r = request(receiver.ingest());
        r.size = QSize(640, 360);
        r.videoBitrate = 1'000'000;
        r.latency = c.latency;
        const LiveStreamSendOutcome outcome = send(r);
        ASSERT_EQ(outcome.ending, LiveStreamSendOutcome::Ending::finished) << outcome.message.toStdString();
        EXPECT_EQ(outcome.nextFrame, 210);
        EXPECT_EQ(outcome.droppedFrames, c.leftOut);
        ASSERT_TRUE(receiver.finish()) << receiver.log().toStdString();
        const Probed got = probe(receiver.output());
        EXPECT_EQ(got.pictures, 210 - c.leftOut);
        EXPECT_NEAR(got.seconds, 7.0, 0.2);

        // Readings at 1 s, at the first picture after the stall (2.01 s), then at
        // 3, 4, 5 and 6 s: poor while a left-out picture is in the last three
        // seconds, excellent again after.
        struct Expected {
            qint64 dropped;
            StreamHealth health;
        };
        const std::vector<Expected> expected{{0, StreamHealth::excellent},    {1, StreamHealth::poor},
                                             {c.leftOut, StreamHealth::poor}, {c.leftOut, StreamHealth::poor},
                                             {c.leftOut, StreamHealth::poor}, {c.leftOut, StreamHealth::excellent}};
        ASSERT_EQ(readings.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(readings[i].droppedFrames, expected[i].dropped) << i;
            EXPECT_EQ(readings[i].health, expected[i].health) << i;
        }
        EXPECT_NEAR(readings[1].backlogSeconds, 2.01 - 31.0 / 30, 1e-6) << "the late picture's lateness";
        EXPECT_EQ(readings[2].backlogSeconds, 0.0) << "on time again";
    }
}

TEST_F(LiveStreamSend, AKilledReceiverDropsTheConnectionAndSaysWhereItLeftOff)
{
    makeTimeline(20);
    LiveStreamReceiver receiver(LiveStreamReceiver::Protocol::rtmp, m_dir->filePath(QStringLiteral("got.flv")),
                                QString::fromLatin1(kKey));
    ASSERT_TRUE(receiver.start());
    testing::internal::CaptureStderr();
    // The receiver goes away two seconds into the stream.
    pacing->holdAt(2s);
    bool held = false;
    const LiveStreamSendOutcome outcome = send(request(receiver.ingest()), [&](const Running& running) {
        held = heldAtTheLimit(running);
        receiver.kill();
    });
    const std::string logged = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(held) << outcome.message.toStdString();
    ASSERT_EQ(outcome.ending, LiveStreamSendOutcome::Ending::dropped) << outcome.message.toStdString();
    EXPECT_TRUE(outcome.message.startsWith(
        QStringLiteral("The connection to rtmp://127.0.0.1:%1/live/<key> was lost").arg(receiver.port())))
        << outcome.message.toStdString();
    EXPECT_GE(outcome.nextFrame, 61) << "the frames up to 2 s went out";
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

// No secret of a failed connection reaches a line, ours or a library's (FFmpeg's
// and the SRT library's own), nor the message: the stream key, an SRT
// passphrase, a password or a token in the address, raw or percent-encoded.
class StreamSecrets : public LiveStreamSend { };

TEST_F(StreamSecrets, AFailedConnectionLogsAndSaysNoSecret)
{
    makeTimeline(2);
    const QString passphrase = QStringLiteral("Pass-Phrase-4242x");
    const QString password = QStringLiteral("Pw-Secret-9911");
    const QString token = QStringLiteral("Tok-Secret-7733");
    LiveStreamReceiver closedSrt(LiveStreamReceiver::Protocol::srt, m_dir->filePath(QStringLiteral("a.ts")), {});
    LiveStreamReceiver closedRtmp(LiveStreamReceiver::Protocol::rtmp, m_dir->filePath(QStringLiteral("b.flv")), {});
    // A receiver that wants another passphrase: the SRT library itself reports the
    // refusal on the sending side.
    LiveStreamReceiver otherPassphrase(LiveStreamReceiver::Protocol::srt, m_dir->filePath(QStringLiteral("c.ts")), {});
    otherPassphrase.setPassphrase(QStringLiteral("another-passphrase-1"));
    ASSERT_TRUE(otherPassphrase.start());
    struct Case {
        const char* name;
        QString ingest;
        const char* libraryLine;
    };
    for (const Case& c :
         {Case{"srt, closed port", closedSrt.ingest() + QStringLiteral("?passphrase=") + passphrase, "srt @"},
          Case{"srt, wrong passphrase",
               otherPassphrase.ingest() + QStringLiteral("?passphrase=") + passphrase + QStringLiteral("&pbkeylen=16"),
               "[srt "},
          Case{"rtmp, closed port",
               QStringLiteral("rtmp://ann:%1@127.0.0.1:%2/live?token=%3")
                   .arg(password)
                   .arg(closedRtmp.port())
                   .arg(token),
               "tcp @"}}) {
        testing::internal::CaptureStderr();
        const LiveStreamSendOutcome outcome = send(request(c.ingest));
        const std::string logged = testing::internal::GetCapturedStderr();
        EXPECT_EQ(outcome.ending, LiveStreamSendOutcome::Ending::failed) << c.name;
        EXPECT_TRUE(outcome.message.startsWith(QLatin1String("Cannot connect to "))) << outcome.message.toStdString();
        // The libraries did speak, and through our filter.
        EXPECT_NE(logged.find(c.libraryLine), std::string::npos) << c.name << ":\n" << logged;
        for (const QString& secret : {QString::fromLatin1(kKey), passphrase, password, token}) {
            for (const QByteArray& form : {secret.toUtf8(), QUrl::toPercentEncoding(secret)}) {
                EXPECT_EQ(logged.find(form.toStdString()), std::string::npos) << c.name << ":\n" << logged;
                EXPECT_FALSE(outcome.message.contains(QString::fromUtf8(form))) << outcome.message.toStdString();
            }
        }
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
