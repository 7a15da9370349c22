// Frames of ordinary camera and phone footage, each checked against ffmpeg's own
// decode of the same frame: the first, one in the middle and the last, asked in the
// orders an editor asks (from a fresh start, jumping back to the start, jumping
// into the middle), and the damaged kinds of file met in the wild.

#include "Platform/Media/MediaFileInfo.h"
#include "Platform/Media/VideoFrameGenerator.h"

#include "support/FootageCorpus.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace oryn {
namespace {

using test::FootageCorpus;
using test::MediaFixtures;

MediaFixtures& fixtures()
{
    static MediaFixtures instance(test::fixtureCacheDir());
    return instance;
}

// Presentation times (seconds from the track's start) of every picture ffmpeg
// decodes from a file's video track, in order.
QList<double> referenceTimes(const QString& path, const QString& stream = QStringLiteral("0:v:0"))
{
    const QStringList select{"-select_streams", stream.mid(2)};
    bool ok = false;
    // A transport stream lists its streams twice (in the program and on their own).
    const double start =
        MediaFixtures::ffprobe(path, "stream=start_time", select).section(QLatin1Char('\n'), 0, 0).toDouble(&ok);
    QList<double> times;
    for (const QString& line :
         MediaFixtures::ffprobe(path, "frame=best_effort_timestamp_time", select).split(QLatin1Char('\n'))) {
        bool number = false;
        const double t = line.trimmed().toDouble(&number);
        if (number)
            times.append(t - (ok ? start : 0.0));
    }
    return times;
}

// A time well inside picture `index`'s time on screen.
MediaTime inside(const QList<double>& times, qsizetype index)
{
    const double t = times[index];
    const double next = index + 1 < times.size() ? times[index + 1] : t + 0.02;
    return MediaTime::fromSeconds((t + next) / 2, 90000);
}

TEST(CommonFootageFrames, FirstMiddleAndLastFramesMatchFfmpeg)
{
    FootageCorpus corpus(fixtures());
    for (const FootageCorpus::Footage& footage : corpus.common()) {
        SCOPED_TRACE(footage.name.toStdString());
        ASSERT_FALSE(footage.path.isEmpty());
        const QList<double> times = referenceTimes(footage.path, footage.videoStream);
        ASSERT_GE(times.size(), 40);
        const qsizetype middle = times.size() / 2;
        const qsizetype last = times.size() - 1;
        auto generator = VideoFrameGenerator::open(footage.path);
        ASSERT_TRUE(generator.has_value());
        // From a fresh start; back to the start; forward again; back into the middle.
        struct Request {
            qsizetype index;
            MediaTime time;
        };
        const Request requests[] = {{0, MediaTime::zero()},      {middle, inside(times, middle)},
                                    {last, inside(times, last)}, {0, MediaTime::zero()},
                                    {last, inside(times, last)}, {middle, inside(times, middle)},
                                    {0, inside(times, 0)}};
        for (const Request& request : requests) {
            SCOPED_TRACE(testing::Message() << "frame " << request.index << " at " << request.time.seconds() << " s");
            const QImage reference = fixtures().ffmpegFrame(footage.path, int(request.index), {}, footage.videoStream);
            ASSERT_FALSE(reference.isNull());
            MediaTime actual;
            const auto image = (*generator)->copyImage(request.time, &actual);
            ASSERT_TRUE(image.has_value()) << description(image.error()).toStdString();
            EXPECT_LE(MediaFixtures::greyDifference(image->convertToFormat(QImage::Format_RGB32), reference), 10.0);
            EXPECT_EQ(MediaFixtures::decodeFrameIndex(*image), MediaFixtures::decodeFrameIndex(reference));
            EXPECT_NEAR(actual.seconds(), times[request.index], 0.002);
        }
    }
}

// A file with several video tracks shows the one marked as the default, in its
// pictures and in what the probe reports first.
TEST(CommonFootageFrames, SeveralVideoTracksShowTheDefaultOne)
{
    FootageCorpus corpus(fixtures());
    const QString path = corpus.twoTrackFfv1();
    ASSERT_FALSE(path.isEmpty());
    auto generator = VideoFrameGenerator::open(path);
    ASSERT_TRUE(generator.has_value());
    const auto image = (*generator)->copyImage(MediaTime(5, 25));
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(MediaFixtures::decodeFrameIndex(*image), 105) << "the second track, marked as the default";
    const auto info = loadMediaFileInfo(path);
    ASSERT_TRUE(info.has_value());
    ASSERT_EQ(info->videoTracks.size(), 2);
    EXPECT_EQ(info->videoTracks.first().streamIndex, 1);
    EXPECT_EQ(info->videoTracks.first().bitDepth, 10);
}

// Pictures stay on screen until the next picture's time, whatever the packets say
// of their duration: after 2 s this file has a picture every 0.1 s while every
// packet claims 1/30 s.
TEST(CommonFootageFrames, VariableFrameRatePicturesHoldUntilTheNextOne)
{
    FootageCorpus corpus(fixtures());
    auto generator = VideoFrameGenerator::open(corpus.variableFrameRate());
    ASSERT_TRUE(generator.has_value());
    struct Case {
        double seconds;
        int frame;
    };
    for (const Case c : {Case{1.99, 59}, Case{2.0, 60}, Case{2.05, 60}, Case{2.099, 60}, Case{2.1, 61}, Case{2.17, 61},
                         Case{3.0, 70}, Case{3.41, 74}, Case{0.5, 15}, Case{2.45, 64}}) {
        MediaTime actual;
        const auto image = (*generator)->copyImage(MediaTime::fromSeconds(c.seconds, 90000), &actual);
        ASSERT_TRUE(image.has_value()) << c.seconds << " s: " << description(image.error()).toStdString();
        EXPECT_EQ(MediaFixtures::decodeFrameIndex(*image), c.frame) << c.seconds << " s";
    }
    EXPECT_EQ((*generator)->copyImage(MediaTime::fromSeconds(5.0)).error(), MediaError::noFrameAtTime);
}

// A recording cut in the middle of a group of pictures: its first decodable picture
// comes almost a second after the stream starts, and shows from 0 s.
TEST(CommonFootageFrames, FirstDecodablePictureShowsFromTheStart)
{
    FootageCorpus corpus(fixtures());
    const QString path = corpus.cutMidGroupTs();
    ASSERT_FALSE(path.isEmpty());
    const QImage reference = fixtures().ffmpegFrame(path, 0);
    ASSERT_EQ(MediaFixtures::decodeFrameIndex(reference), 60);
    const QList<double> times = referenceTimes(path);
    ASSERT_FALSE(times.isEmpty());
    ASSERT_GT(times.first(), 0.5);
    auto generator = VideoFrameGenerator::open(path);
    ASSERT_TRUE(generator.has_value());
    for (const double seconds : {0.0, 0.5, times.first() + 0.01, 0.2}) {
        MediaTime actual;
        const auto image = (*generator)->copyImage(MediaTime::fromSeconds(seconds, 90000), &actual);
        ASSERT_TRUE(image.has_value()) << seconds << " s: " << description(image.error()).toStdString();
        EXPECT_EQ(MediaFixtures::decodeFrameIndex(*image), 60) << seconds << " s";
        EXPECT_LE(MediaFixtures::greyDifference(*image, reference), 10.0) << seconds << " s";
        EXPECT_NEAR(actual.seconds(), times.first(), 0.002);
    }
    const auto later = (*generator)->copyImage(inside(times, 30));
    ASSERT_TRUE(later.has_value());
    EXPECT_EQ(MediaFixtures::decodeFrameIndex(*later), 90);
}

// Two recordings joined byte for byte: the second one's timestamps start again.
// They are read in decode order, the second following on from the first, and no
// request hangs, whatever its order.
TEST(CommonFootageFrames, TimestampsGoingBackwardsAreReadInDecodeOrder)
{
    FootageCorpus corpus(fixtures());
    const QString path = corpus.timestampsGoBackTs();
    ASSERT_FALSE(path.isEmpty());
    auto generator = VideoFrameGenerator::open(path);
    ASSERT_TRUE(generator.has_value());
    auto expected = [](int k) { return k < 60 ? k : 100 + (k - 60); };
    for (int k = 0; k < 120; ++k) {
        const auto image = (*generator)->copyImage(MediaTime::fromSeconds((k + 0.5) / 30.0, 90000));
        ASSERT_TRUE(image.has_value()) << k;
        EXPECT_EQ(MediaFixtures::decodeFrameIndex(*image), expected(k)) << k;
    }
    for (const int k : {0, 90, 10, 119, 65}) {
        const auto image = (*generator)->copyImage(MediaTime::fromSeconds((k + 0.5) / 30.0, 90000));
        ASSERT_TRUE(image.has_value()) << k;
        EXPECT_EQ(MediaFixtures::decodeFrameIndex(*image), expected(k)) << k;
    }
    EXPECT_EQ((*generator)->copyImage(MediaTime::fromSeconds(30.0)).error(), MediaError::noFrameAtTime);
}

// A damaged cluster in Matroska: reading skips to the next cluster, every picture
// that decodes matches ffmpeg's, and the picture before the damage stays on screen
// over it.
TEST(CommonFootageFrames, DamagedMatroskaClusterIsSkipped)
{
    FootageCorpus corpus(fixtures());
    const QString path = corpus.damagedClusterMkv();
    ASSERT_FALSE(path.isEmpty());
    const QList<double> times = referenceTimes(path);
    ASSERT_GT(times.size(), 90);
    qsizetype gapBefore = -1; // the last picture before the damage
    for (qsizetype i = 0; i + 1 < times.size(); ++i)
        if (times[i + 1] - times[i] > 0.2) {
            gapBefore = i;
            break;
        }
    ASSERT_GE(gapBefore, 0) << "the damage removed no pictures";
    auto generator = VideoFrameGenerator::open(path);
    ASSERT_TRUE(generator.has_value());
    const qsizetype checked[] = {0, gapBefore, gapBefore + 1, times.size() - 1, gapBefore + 5, 10};
    for (const qsizetype index : checked) {
        const auto image = (*generator)->copyImage(inside(times, index));
        ASSERT_TRUE(image.has_value()) << index;
        EXPECT_LE(MediaFixtures::greyDifference(*image, fixtures().ffmpegFrame(path, int(index))), 10.0) << index;
    }
    const double inGap = (times[gapBefore] + times[gapBefore + 1]) / 2;
    const auto held = (*generator)->copyImage(MediaTime::fromSeconds(inGap, 90000));
    ASSERT_TRUE(held.has_value());
    EXPECT_LE(MediaFixtures::greyDifference(*held, fixtures().ffmpegFrame(path, int(gapBefore))), 10.0);
}

} // namespace
} // namespace oryn
