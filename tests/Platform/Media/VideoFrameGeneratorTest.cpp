#include "Platform/Media/VideoFrameGenerator.h"
#include "Platform/Media/DecodedCodeValues.h"
#include "Platform/Media/detail/SliceScaler.h"

#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>

#include <atomic>
#include <cmath>
#include <cstring>

extern "C" {
#include <libavutil/frame.h>
#include <libswscale/swscale.h>
}

namespace oryn {
namespace {

test::MediaFixtures& fixtures()
{
    static test::MediaFixtures instance(test::fixtureCacheDir());
    return instance;
}

MediaTime frameTime(int index)
{
    return MediaTime(index * 20, 600);
} // 30 fps

TEST(VideoFrameGenerator, ExactRequestsReturnTheFrameShownAtThatTime)
{
    auto generator = VideoFrameGenerator::open(fixtures().indexedH264Mp4());
    ASSERT_TRUE(generator.has_value());
    // Rising order (decodes forward), then jumps back and between, across B-frames.
    for (int index : {0, 1, 2, 3, 7, 29, 30, 31, 64, 65, 149, 148, 12, 100, 5, 5, 6}) {
        MediaTime actual;
        const auto image = (*generator)->copyImage(frameTime(index), &actual);
        ASSERT_TRUE(image.has_value()) << index;
        EXPECT_EQ(test::MediaFixtures::decodeFrameIndex(*image), index);
        EXPECT_EQ(actual, frameTime(index));
        EXPECT_EQ(image->size(), QSize(320, 180));
    }
    // Halfway through frame 10's time on screen is still frame 10.
    const auto mid = (*generator)->copyImage(MediaTime(210, 600));
    ASSERT_TRUE(mid.has_value());
    EXPECT_EQ(test::MediaFixtures::decodeFrameIndex(*mid), 10);
    // Past the end there is nothing.
    EXPECT_EQ((*generator)->copyImage(MediaTime::fromSeconds(6.0)).error(), MediaError::noFrameAtTime);
}

TEST(VideoFrameGenerator, ToleranceWindowAndMaximumSize)
{
    auto generator = VideoFrameGenerator::open(fixtures().indexedH264Mp4());
    ASSERT_TRUE(generator.has_value());
    (*generator)->setMaximumSize(QSize(160, 90));
    (*generator)->setTolerance(MediaTime::fromSeconds(1.0), MediaTime::fromSeconds(1.0));
    for (double seconds : {0.0, 2.0, 4.0}) {
        MediaTime actual;
        const auto image = (*generator)->copyImage(MediaTime::fromSeconds(seconds), &actual);
        ASSERT_TRUE(image.has_value());
        EXPECT_EQ(image->size(), QSize(160, 90));
        EXPECT_LE(std::abs(actual.seconds() - seconds), 1.0 + 1e-9);
        EXPECT_EQ(test::MediaFixtures::decodeFrameIndex(*image), qRound(actual.seconds() * 30));
    }
}

TEST(VideoFrameGenerator, PreferringKeyFramesAnswersWithAKeyFrameInsideTheWindow)
{
    struct Case {
        double seconds;
        int plain; ///< the window's first frame
        int preferred; ///< the latest key frame in the window, else the window's first frame
    };
    const Case cases[] = {{0.5, 0, 0}, {2.5, 45, 60}, {5.0, 120, 120}, {3.5, 75, 120}, {1.2, 6, 60}};
    for (const bool prefers : {false, true}) {
        for (const Case& c : cases) {
            auto generator = VideoFrameGenerator::open(fixtures().indexedTwoSecondKeysMp4());
            ASSERT_TRUE(generator.has_value());
            (*generator)->setTolerance(MediaTime::fromSeconds(1.0), MediaTime::fromSeconds(1.0));
            (*generator)->setPrefersKeyFrames(prefers);
            MediaTime actual;
            const auto image = (*generator)->copyImage(MediaTime::fromSeconds(c.seconds), &actual);
            ASSERT_TRUE(image.has_value()) << c.seconds;
            const int index = test::MediaFixtures::decodeFrameIndex(*image);
            EXPECT_EQ(index, prefers ? c.preferred : c.plain) << c.seconds << (prefers ? " preferring key frames" : "");
            EXPECT_EQ(index, qRound(actual.seconds() * 30));
            ASSERT_TRUE((*generator)->duration());
            EXPECT_NEAR((*generator)->duration()->seconds(), 6.0, 0.05);
        }
    }
}

TEST(VideoFrameGenerator, PreferringTheNearestKeyFrameAnswersWithItOnlyInsideTheWindow)
{
    // Key frames at frames 0, 60 and 120 (0, 2 and 4 s), B-frames between.
    struct Case {
        double seconds;
        double before;
        double after;
        int expected;
        bool keyFrame; ///< answered by a key frame: a picture or two decoded, not a group
    };
    const Case cases[] = {
        {2.5, 1.0, 1.0, 60, true}, // the key frame before the time
        {1.2, 1.0, 1.0, 60, true}, // frame 0 is outside the window; 60 after the time
        {3.1, 1.0, 1.0, 120, true}, // 60 stops being shown before the window starts
        {2.9, 1.0, 1.0, 60, true}, // 60 is nearer than 120, which lies outside
        {3.5, 1.0, 1.0, 120, true},
        // The window ends before the key frame at 4 s (a clip that ends there): the
        // window's first frame, decoded up to from the key frame before it.
        {3.5, 1.0, 0.4, 75, false},
        {0.5, 0.5, 0.5, 0, true},
    };
    for (const Case& c : cases) {
        auto generator = VideoFrameGenerator::open(fixtures().indexedTwoSecondKeysMp4());
        ASSERT_TRUE(generator.has_value());
        (*generator)->setTolerance(MediaTime::fromSeconds(c.before, 90000), MediaTime::fromSeconds(c.after, 90000));
        (*generator)->setPrefersNearestKeyFrame(true);
        MediaTime actual;
        const auto image = (*generator)->copyImage(MediaTime::fromSeconds(c.seconds), &actual);
        ASSERT_TRUE(image.has_value()) << c.seconds;
        const int index = test::MediaFixtures::decodeFrameIndex(*image);
        EXPECT_EQ(index, c.expected) << c.seconds << " -" << c.before << " +" << c.after;
        EXPECT_EQ(index, qRound(actual.seconds() * 30));
        if (c.keyFrame)
            EXPECT_LE((*generator)->picturesDecoded(), 3) << c.seconds;
        else
            EXPECT_GE((*generator)->picturesDecoded(), 15) << c.seconds;
    }
}

TEST(VideoFrameGenerator, PreferringTheNearestKeyFrameKeepsEveryPictureOfAnAllIntraFileExact)
{
    // Every frame a key frame: the nearest one is the picture shown at the time,
    // also when the picture on hand lies inside the window.
    auto generator = VideoFrameGenerator::open(fixtures().indexedAtRate(QStringLiteral("30"), 90, 1));
    ASSERT_TRUE(generator.has_value());
    (*generator)->setTolerance(MediaTime(1, 1), MediaTime(1, 1));
    (*generator)->setPrefersNearestKeyFrame(true);
    for (double seconds : {0.5, 0.51, 1.0 + 1.0 / 60, 2.2, 1.3, 2.95}) {
        MediaTime actual;
        const auto image = (*generator)->copyImage(MediaTime::fromSeconds(seconds, 90000), &actual);
        ASSERT_TRUE(image.has_value()) << seconds;
        EXPECT_EQ(test::MediaFixtures::decodeFrameIndex(*image), int(std::floor(seconds * 30 + 1e-9))) << seconds;
    }
}

TEST(VideoFrameGenerator, TellsTheKeyFrameAtOrBeforeATime)
{
    // Key frames every two seconds (60 frames at 30 fps), six seconds long.
    auto generator = VideoFrameGenerator::open(fixtures().indexedTwoSecondKeysMp4());
    ASSERT_TRUE(generator.has_value());
    const std::pair<double, double> cases[] = {{0.0, 0.0}, {1.99, 0.0}, {2.0, 2.0},
                                               {3.5, 2.0}, {5.9, 4.0},  {60.0, 4.0}};
    for (const auto& [time, key] : cases) {
        const auto found = (*generator)->keyFrameAtOrBefore(MediaTime::fromSeconds(time));
        ASSERT_TRUE(found) << time;
        EXPECT_NEAR(found->seconds(), key, 1e-6) << time;
    }
    EXPECT_FALSE((*generator)->keyFrameAtOrBefore(MediaTime()));
}

TEST(VideoFrameGenerator, MeasurementShortcutsChangePicturesOnlyALittle)
{
    // Coarse H.264 with its deblocking on, in four slices: two seconds in one group
    // of pictures.
    const QString path = fixtures().make(QStringLiteral("deblocked_coarse_h264_slices_v1.mp4"), [](const QString& out) {
        return test::MediaFixtures::ffmpeg({"-f", "lavfi", "-i", "testsrc2=s=320x180:r=30:d=2", "-c:v", "libx264",
                                            "-preset", "medium", "-crf", "42", "-g", "60", "-x264-params", "slices=4",
                                            "-pix_fmt", "yuv420p", out});
    });
    ASSERT_FALSE(path.isEmpty());
    const auto frameOf = [&](bool skips, bool fast, int threads) -> QImage {
        auto generator = VideoFrameGenerator::open(path);
        if (!generator)
            return {};
        (*generator)->setSkipsLoopFilter(skips);
        (*generator)->setFastDecoding(fast);
        // A fresh decoder (a new thread count) keeps the settings.
        (*generator)->setDecoderThreads(threads);
        const auto image = (*generator)->copyImage(frameTime(55));
        return image ? image->convertToFormat(QImage::Format_RGB32) : QImage();
    };
    const QImage whole = frameOf(false, false, 1);
    ASSERT_FALSE(whole.isNull());
    struct Case {
        bool skips, fast;
        int threads;
        bool differs; ///< the loop filter left out shows in many pixels
    } cases[] = {
        {true, false, 1, true}, {true, false, 2, true},  {true, true, 1, true},
        {true, true, 2, true},  {false, true, 1, false}, {false, true, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "skips " << c.skips << ", fast " << c.fast << ", threads " << c.threads);
        const QImage shortcut = frameOf(c.skips, c.fast, c.threads);
        ASSERT_EQ(shortcut.size(), whole.size());
        double difference = 0;
        int differing = 0;
        for (int y = 0; y < whole.height(); ++y)
            for (int x = 0; x < whole.width(); ++x) {
                const QRgb a = whole.pixel(x, y), b = shortcut.pixel(x, y);
                const int d =
                    std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
                difference += d;
                differing += d > 0;
            }
        const double mean = difference / (3.0 * whole.width() * whole.height());
        if (c.differs)
            EXPECT_GT(differing, whole.width());
        // Deblocking left out across slice edges alone touches a few lines at most.
        else
            EXPECT_LT(differing, 8 * whole.width());
        EXPECT_LT(mean, 3.0);
    }
}

TEST(VideoFrameGenerator, SpreadingTheConversionOfALargeFrameGivesTheSameImage)
{
    const QString path = fixtures().make(QStringLiteral("spread_conversion_1080p_v1.mp4"), [](const QString& out) {
        return test::MediaFixtures::ffmpeg({"-f", "lavfi", "-i", "testsrc2=s=1920x1080:r=30:d=0.5", "-c:v", "libx264",
                                            "-preset", "ultrafast", "-pix_fmt", "yuv420p", out});
    });
    ASSERT_FALSE(path.isEmpty());
    // A measurement's small picture, an odd size, and the whole frame.
    for (const QSize size : {QSize(320, 180), QSize(333, 187), QSize()}) {
        const auto frameOf = [&](bool spreads) -> QImage {
            auto generator = VideoFrameGenerator::open(path);
            if (!generator)
                return {};
            (*generator)->setMaximumSize(size);
            (*generator)->setSpreadsConversion(spreads);
            const auto image = (*generator)->copyImage(frameTime(7));
            return image ? *image : QImage();
        };
        const QImage alone = frameOf(false);
        const QImage spread = frameOf(true);
        ASSERT_FALSE(alone.isNull()) << size.width();
        EXPECT_EQ(spread.size(), alone.size());
        EXPECT_TRUE(spread == alone) << size.width();
    }
}

TEST(VideoFrameGenerator, ACancelledRequestStopsAndTheNextOneStillAnswers)
{
    auto generator = VideoFrameGenerator::open(fixtures().indexedTwoSecondKeysMp4());
    ASSERT_TRUE(generator.has_value());
    std::atomic<bool> cancel{false};
    (*generator)->setCancelFlag(&cancel);
    ASSERT_TRUE((*generator)->copyImage(frameTime(10)).has_value());
    cancel = true;
    // The frame on hand still answers; anything that needs decoding stops.
    const auto same = (*generator)->copyImage(frameTime(10));
    ASSERT_TRUE(same.has_value());
    EXPECT_EQ(test::MediaFixtures::decodeFrameIndex(*same), 10);
    EXPECT_EQ((*generator)->copyImage(frameTime(50)).error(), MediaError::noFrameAtTime);
    EXPECT_EQ((*generator)->copyImage(frameTime(130)).error(), MediaError::noFrameAtTime);
    cancel = false;
    for (int index : {50, 51, 130, 20}) {
        const auto image = (*generator)->copyImage(frameTime(index));
        ASSERT_TRUE(image.has_value()) << index;
        EXPECT_EQ(test::MediaFixtures::decodeFrameIndex(*image), index);
    }
}

// MP4 with B-frames indexes decoding times, a few frames before the times shown:
// a key frame shown just after the picture asked for is no reason to seek, which
// would land past it and decode the whole group again from its start.
TEST(VideoFrameGenerator, AJumpForwardToJustBeforeAKeyFrameDecodesOnFromThePictureOnHand)
{
    auto generator = VideoFrameGenerator::open(fixtures().indexedTwoSecondKeysMp4());
    ASSERT_TRUE(generator.has_value());
    for (const auto& [from, to] : {std::pair{30, 59}, std::pair{100, 119}}) {
        ASSERT_TRUE((*generator)->copyImage(frameTime(from)).has_value());
        const qint64 before = (*generator)->picturesDecoded();
        const auto image = (*generator)->copyImage(frameTime(to));
        ASSERT_TRUE(image.has_value());
        EXPECT_EQ(test::MediaFixtures::decodeFrameIndex(*image), to);
        EXPECT_LE((*generator)->picturesDecoded() - before, to - from + 1) << from << " -> " << to;
    }
}

// Threads of this process now, as the kernel lists them.
qsizetype threadCount()
{
    return QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size();
}

// The decoder a reader's settings ask for is the one that decodes, whether they
// are set before the first request (the opened one is replaced before any packet)
// or between requests (decoding starts over): every request still gives the frame
// shown at its time, and opening a file starts no decoder threads of its own.
TEST(VideoFrameGenerator, DecoderSettingsApplyBeforeOrBetweenRequests)
{
    struct Case {
        int threads;
        bool prefersKeyFrames;
        int firstRequest; ///< a frame asked for before the settings change (-1: none)
    };
    const Case cases[] = {{3, false, -1}, {3, false, 64},  {1, false, -1}, {1, true, 64},
                          {2, true, -1},  {0, false, 149}, {1, false, 5}};
    const int frames[] = {7, 8, 64, 65, 149, 12, 100};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "threads " << c.threads << ", key frames " << c.prefersKeyFrames
                                        << ", first request " << c.firstRequest);
        const qsizetype before = threadCount();
        auto generator = VideoFrameGenerator::open(fixtures().indexedH264Mp4());
        ASSERT_TRUE(generator.has_value());
        EXPECT_EQ(threadCount(), before);
        if (c.firstRequest >= 0) {
            const auto image = (*generator)->copyImage(frameTime(c.firstRequest));
            ASSERT_TRUE(image.has_value());
            EXPECT_EQ(test::MediaFixtures::decodeFrameIndex(*image), c.firstRequest);
        }
        (*generator)->setDecoderThreads(c.threads);
        (*generator)->setPrefersKeyFrames(c.prefersKeyFrames);
        for (const int index : frames) {
            const auto image = (*generator)->copyImage(frameTime(index));
            ASSERT_TRUE(image.has_value()) << index;
            EXPECT_EQ(test::MediaFixtures::decodeFrameIndex(*image), index);
        }
        // Frame threads start when the first packet goes to the decoder that has them.
        if (c.threads > 1 && !c.prefersKeyFrames) {
            EXPECT_GE(threadCount() - before, c.threads - 1);
        }
        if (c.threads == 1) {
            EXPECT_EQ(threadCount(), before);
        }
    }
}

// Approaching a picture over several calls decodes a share of the way each time,
// and the request for it then decodes nothing more: the same picture as a request
// alone, with no picture decoded twice.
TEST(VideoFrameGenerator, ApproachingAPictureSpreadsItsDecodingOverTheSteps)
{
    struct Case {
        int before; ///< a request made first (-1: none, a freshly opened file)
        int target;
        int steps;
    };
    // Keys every 60 frames: from the start, a seek back, and on through a key frame.
    const Case cases[] = {{-1, 55, 10}, {-1, 55, 20}, {100, 40, 8}, {10, 170, 6}, {30, 59, 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.before << " -> " << c.target << " in " << c.steps);
        auto alone = VideoFrameGenerator::open(fixtures().indexedTwoSecondKeysMp4());
        auto generator = VideoFrameGenerator::open(fixtures().indexedTwoSecondKeysMp4());
        ASSERT_TRUE(alone.has_value() && generator.has_value());
        for (auto* g : {&*alone, &*generator}) {
            if (c.before >= 0) {
                ASSERT_TRUE((*g)->copyImage(frameTime(c.before)).has_value());
            }
        }
        const qint64 aloneBefore = (*alone)->picturesDecoded();
        const auto whole = (*alone)->copyImage(frameTime(c.target));
        ASSERT_TRUE(whole.has_value());
        const qint64 wholeCost = (*alone)->picturesDecoded() - aloneBefore;

        const qint64 start = (*generator)->picturesDecoded();
        qint64 dearest = 0;
        bool reached = false;
        for (int left = c.steps; left >= 1 && !reached; --left) {
            const qint64 before = (*generator)->picturesDecoded();
            reached = (*generator)->approach(frameTime(c.target), left);
            dearest = std::max(dearest, (*generator)->picturesDecoded() - before);
        }
        EXPECT_TRUE(reached);
        const qint64 approached = (*generator)->picturesDecoded();
        const auto image = (*generator)->copyImage(frameTime(c.target));
        ASSERT_TRUE(image.has_value());
        EXPECT_EQ((*generator)->picturesDecoded(), approached);
        EXPECT_EQ(test::MediaFixtures::decodeFrameIndex(*image), c.target);
        EXPECT_EQ(image->convertToFormat(QImage::Format_RGB32), whole->convertToFormat(QImage::Format_RGB32));
        // Each step a share of the way (and the two pictures a seek starts with);
        // in all, no more than a request alone decodes.
        EXPECT_GT(wholeCost, 20);
        EXPECT_LE(dearest, wholeCost / c.steps + 3);
        EXPECT_LE(approached - start, wholeCost + 1);
    }
}

TEST(VideoFrameGenerator, RotatedRecordingsComeOutUpright)
{
    for (int tag : {90, 270}) {
        auto generator = VideoFrameGenerator::open(fixtures().rotatedMp4(tag));
        ASSERT_TRUE(generator.has_value());
        (*generator)->setMaximumSize(QSize(160, 90));
        const auto image = (*generator)->copyImage(MediaTime::zero());
        ASSERT_TRUE(image.has_value());
        // Portrait 180×320 fitted into 160×90.
        EXPECT_EQ(image->size(), QSize(51, 90)) << tag;
        const QColor corner = image->pixelColor(3, 3);
        const QColor opposite = image->pixelColor(image->width() - 3, image->height() - 3);
        EXPECT_GT(corner.blue(), 200) << tag;
        EXPECT_LT(corner.red(), 60) << tag;
        EXPECT_GT(opposite.red(), 200) << tag;

        (*generator)->setAppliesPreferredTransform(false);
        const auto stored = (*generator)->copyImage(MediaTime::zero());
        ASSERT_TRUE(stored.has_value());
        EXPECT_EQ(stored->size(), QSize(160, 90));
    }
}

TEST(VideoFrameGenerator, ConvertsWithTheTaggedMatrixAndRange)
{
    // One Y'CbCr triple, decoded under each tag, against the textbook equations.
    struct Case {
        const char* matrix;
        const char* range;
        double kr, kb;
        bool full;
    };
    const Case cases[] = {
        {"bt709", "tv", 0.2126, 0.0722, false},
        {"smpte170m", "tv", 0.299, 0.114, false},
        {"bt709", "pc", 0.2126, 0.0722, true},
    };
    const int y = 110, cb = 90, cr = 200;
    for (const Case& c : cases) {
        const QString path =
            fixtures().flatColourMp4(y, cb, cr, QString::fromLatin1(c.matrix), QString::fromLatin1(c.range));
        ASSERT_FALSE(path.isEmpty());
        auto generator = VideoFrameGenerator::open(path);
        ASSERT_TRUE(generator.has_value());
        const auto image = (*generator)->copyImage(MediaTime::zero());
        ASSERT_TRUE(image.has_value());
        const double luma = c.full ? y / 255.0 : (y - 16) / 219.0;
        const double pb = c.full ? (cb - 128) / 255.0 : (cb - 128) / 224.0;
        const double pr = c.full ? (cr - 128) / 255.0 : (cr - 128) / 224.0;
        const double kg = 1 - c.kr - c.kb;
        const double r = luma + 2 * (1 - c.kr) * pr;
        const double b = luma + 2 * (1 - c.kb) * pb;
        const double g = (luma - c.kr * r - c.kb * b) / kg;
        const auto expect = [](double v) { return std::clamp(v, 0.0, 1.0) * 255.0; };
        const QColor got = image->pixelColor(32, 32);
        EXPECT_NEAR(got.red(), expect(r), 4) << c.matrix << " " << c.range;
        EXPECT_NEAR(got.green(), expect(g), 4) << c.matrix << " " << c.range;
        EXPECT_NEAR(got.blue(), expect(b), 4) << c.matrix << " " << c.range;
    }
}

TEST(VideoFrameGenerator, PicturesStayDecodedOnlyWhenAnEncoderCanTakeThemAsTheyAre)
{
    // Only 8-bit 4:2:0 video-range BT.709 goes on as decoded; every other picture is
    // the RGB image, so its colours are converted by what it is tagged as.
    struct Case {
        const char* matrix;
        const char* range;
        bool decoded;
    };
    const Case cases[] = {{"bt709", "tv", true}, {"bt709", "pc", false}, {"smpte170m", "tv", false}};
    for (const Case& c : cases) {
        auto generator = VideoFrameGenerator::open(
            fixtures().flatColourMp4(110, 90, 200, QString::fromLatin1(c.matrix), QString::fromLatin1(c.range)));
        ASSERT_TRUE(generator.has_value());
        MediaTime shown;
        const auto picture = (*generator)->copyPicture(MediaTime(1, 25), &shown);
        ASSERT_TRUE(picture.has_value()) << c.matrix << " " << c.range;
        EXPECT_EQ(shown, MediaTime(1, 25));
        EXPECT_EQ(picture->isDecodedFrame(), c.decoded) << c.matrix << " " << c.range;
        EXPECT_EQ(picture->size(), QSize(64, 64));
        if (c.decoded) {
            // The lossless source's code values, untouched.
            const AVFrame* frame = picture->decodedFrame();
            EXPECT_EQ(frame->data[0][32 * frame->linesize[0] + 32], 110);
            EXPECT_EQ(frame->data[1][16 * frame->linesize[1] + 16], 90);
            EXPECT_EQ(frame->data[2][16 * frame->linesize[2] + 16], 200);
        } else {
            EXPECT_EQ(picture->image(), *(*generator)->copyImage(MediaTime(1, 25)));
        }
    }
    // A picture the display matrix turns, or one made smaller, is an image.
    auto turned = VideoFrameGenerator::open(fixtures().rotatedMp4(90));
    ASSERT_TRUE(turned.has_value());
    const auto upright = (*turned)->copyPicture(MediaTime::zero());
    ASSERT_TRUE(upright.has_value());
    EXPECT_FALSE(upright->isDecodedFrame());
    auto small = VideoFrameGenerator::open(fixtures().flatColourMp4(110, 90, 200, "bt709", "tv"));
    ASSERT_TRUE(small.has_value());
    (*small)->setMaximumSize(QSize(32, 32));
    const auto scaled = (*small)->copyPicture(MediaTime::zero());
    ASSERT_TRUE(scaled.has_value());
    EXPECT_FALSE(scaled->isDecodedFrame());
    EXPECT_EQ(scaled->size(), QSize(32, 32));
}

// Asked to, the generator files the code values of the pictures it gives at their
// decoded size beside them, in their matrix and range, and takes them away when it
// closes; a picture made smaller, or turned, has none.
TEST(VideoFrameGenerator, CodeValuesAreFiledBesideThePicturesTheyMadeWhileTheGeneratorLives)
{
    struct Case {
        const char* matrix;
        const char* range;
        YCbCrFrame::Matrix expected;
        bool full;
    };
    const Case cases[] = {{"bt709", "tv", YCbCrFrame::Matrix::bt709, false},
                          {"smpte170m", "tv", YCbCrFrame::Matrix::bt601, false},
                          {"bt709", "pc", YCbCrFrame::Matrix::bt709, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.matrix) + " " + c.range);
        qint64 key = 0;
        {
            auto generator = VideoFrameGenerator::open(
                fixtures().flatColourMp4(63, 102, 240, QString::fromLatin1(c.matrix), QString::fromLatin1(c.range)));
            ASSERT_TRUE(generator.has_value());
            (*generator)->setKeepsCodeValues(true);
            const auto image = (*generator)->copyImage(MediaTime(1, 25));
            ASSERT_TRUE(image.has_value());
            key = image->cacheKey();
            const auto values = DecodedCodeValues::find(key);
            ASSERT_TRUE(values);
            EXPECT_EQ(values->width, 64);
            EXPECT_EQ(values->height, 64);
            EXPECT_EQ(values->matrix, c.expected);
            EXPECT_EQ(values->fullRange, c.full);
            EXPECT_EQ(values->luma[size_t(32 * 64 + 32)], 63);
            EXPECT_EQ(values->cb[size_t(16 * 32 + 16)], 102);
            EXPECT_EQ(values->cr[size_t(16 * 32 + 16)], 240);
            (*generator)->setMaximumSize(QSize(32, 32));
            const auto smaller = (*generator)->copyImage(MediaTime(2, 25));
            ASSERT_TRUE(smaller.has_value());
            EXPECT_FALSE(DecodedCodeValues::find(smaller->cacheKey())) << "not the picture they make";
        }
        EXPECT_FALSE(DecodedCodeValues::find(key)) << "gone with their generator";
    }
    auto turned = VideoFrameGenerator::open(fixtures().rotatedMp4(90));
    ASSERT_TRUE(turned.has_value());
    (*turned)->setKeepsCodeValues(true);
    const auto upright = (*turned)->copyImage(MediaTime::zero());
    ASSERT_TRUE(upright.has_value());
    EXPECT_FALSE(DecodedCodeValues::find(upright->cacheKey()));
    // Not asked to, it files none.
    auto plain = VideoFrameGenerator::open(fixtures().flatColourMp4(63, 102, 240, "bt709", "tv"));
    ASSERT_TRUE(plain.has_value());
    const auto image = (*plain)->copyImage(MediaTime::zero());
    ASSERT_TRUE(image.has_value());
    EXPECT_FALSE(DecodedCodeValues::find(image->cacheKey()));
}

// Half a second of testsrc2 (moving detail) with temporal noise, 322x182 (chroma
// rows that end mid-block), coded as a camera codes it and tagged.
QString detailedCameraClip(const char* matrix, const char* range)
{
    return fixtures().make(QStringLiteral("detailed_camera_%1_%2_v1.mp4").arg(matrix, range), [&](const QString& out) {
        return test::MediaFixtures::ffmpeg({"-f",
                                            "lavfi",
                                            "-i",
                                            "testsrc2=size=322x182:rate=30:duration=0.5,noise=alls=16:allf=t",
                                            "-c:v",
                                            "libx264",
                                            "-preset",
                                            "veryfast",
                                            "-crf",
                                            "20",
                                            "-pix_fmt",
                                            "yuv420p",
                                            "-colorspace",
                                            matrix,
                                            "-color_primaries",
                                            matrix,
                                            "-color_trc",
                                            matrix,
                                            "-color_range",
                                            range,
                                            out});
    });
}

// Whether two 32-bit pictures hold the same bytes in every pixel (not the padding).
bool samePixels(const QImage& a, const QImage& b)
{
    if (a.size() != b.size() || a.format() != b.format())
        return false;
    for (int y = 0; y < a.height(); ++y)
        if (std::memcmp(a.constScanLine(y), b.constScanLine(y), size_t(a.width()) * 4) != 0)
            return false;
    return true;
}

std::unique_ptr<VideoFrameGenerator> readerOf(const QString& path, bool defers)
{
    auto generator = VideoFrameGenerator::open(path);
    if (!generator)
        return nullptr;
    (*generator)->setTolerance(MediaTime::zero(), MediaTime::zero());
    (*generator)->setFastConversion(true);
    (*generator)->setKeepsCodeValues(true);
    (*generator)->setDefersConversion(defers);
    return std::move(*generator);
}

// A picture handed out before its conversion converts, when asked, to the very
// pixels of one converted at once, in place for every copy of it, once however
// often it is asked; its code values are there meanwhile and go with its last copy.
// A picture that keeps no code values (made smaller) comes converted.
TEST(VideoFrameGenerator, APictureHandedOutBeforeItsConversionConvertsToTheSamePixels)
{
    struct Case {
        const char* matrix;
        const char* range;
    };
    for (const Case c : {Case{"bt709", "tv"}, Case{"smpte170m", "tv"}, Case{"bt709", "pc"}}) {
        SCOPED_TRACE(std::string(c.matrix) + " " + c.range);
        const QString clip = detailedCameraClip(c.matrix, c.range);
        ASSERT_FALSE(clip.isEmpty());
        auto now = readerOf(clip, false), later = readerOf(clip, true);
        ASSERT_TRUE(now && later);
        int waited = 0;
        for (int frame = 0; frame < 8; ++frame) {
            SCOPED_TRACE(frame);
            const auto converted = now->copyImage(MediaTime(frame, 30));
            const auto handed = later->copyImage(MediaTime(frame, 30));
            ASSERT_TRUE(converted && handed);
            EXPECT_FALSE(DecodedCodeValues::awaitsConversion(*converted));
            ASSERT_TRUE(DecodedCodeValues::find(handed->cacheKey())) << "its code values are there";
            const QImage copy = *handed;
            const bool waits = DecodedCodeValues::awaitsConversion(copy);
            waited += waits;
            const qint64 made = DecodedCodeValues::conversionsMade();
            DecodedCodeValues::convert(copy);
            DecodedCodeValues::convert(*handed);
            EXPECT_EQ(DecodedCodeValues::conversionsMade() - made, waits ? 1 : 0) << "converted once";
            EXPECT_FALSE(DecodedCodeValues::awaitsConversion(*handed));
            EXPECT_EQ(copy.cacheKey(), handed->cacheKey()) << "in place";
            EXPECT_TRUE(samePixels(*handed, *converted));
        }
        EXPECT_GE(waited, 6) << "pictures were handed out before their conversion";

        // Converted after its generator closed, and its code values gone with the picture.
        auto kept = later->copyImage(MediaTime(8, 30));
        const auto reference = now->copyImage(MediaTime(8, 30));
        ASSERT_TRUE(kept && reference);
        EXPECT_TRUE(DecodedCodeValues::awaitsConversion(*kept));
        later.reset();
        EXPECT_FALSE(DecodedCodeValues::find(kept->cacheKey())) << "gone with their generator";
        DecodedCodeValues::convert(*kept);
        EXPECT_TRUE(samePixels(*kept, *reference));
        auto again = readerOf(clip, true);
        ASSERT_TRUE(again);
        for (int frame = 0; frame < 3; ++frame)
            ASSERT_TRUE(again->copyImage(MediaTime(frame, 30)));
        auto last = again->copyImage(MediaTime(3, 30));
        ASSERT_TRUE(last);
        const qint64 key = last->cacheKey();
        ASSERT_TRUE(DecodedCodeValues::find(key));
        last = std::unexpected(MediaError::noFrameAtTime);
        EXPECT_FALSE(DecodedCodeValues::find(key)) << "gone with the picture";

        // A smaller picture keeps no code values, and comes converted.
        again->setMaximumSize(QSize(161, 91));
        now->setMaximumSize(QSize(161, 91));
        const auto small = again->copyImage(MediaTime(4, 30));
        const auto smallReference = now->copyImage(MediaTime(4, 30));
        ASSERT_TRUE(small && smallReference);
        EXPECT_FALSE(DecodedCodeValues::awaitsConversion(*small));
        EXPECT_TRUE(samePixels(*small, *smallReference));
    }
}

// For an encoder, a picture larger than the box is scaled in its own format and
// stays decoded, with the code values a scaled image would give; anything the
// encoder cannot take as it is stays the image copyPicture gives.
TEST(VideoFrameGenerator, AnEncodersPictureIsScaledAsDecodedWhereItCanBe)
{
    struct Case {
        const char* what;
        QString path;
        QSize box;
        bool decoded;
        QSize size;
    };
    const Case cases[] = {
        {"half the size", fixtures().flatColourMp4(110, 90, 200, "bt709", "tv"), {32, 32}, true, {32, 32}},
        {"no box", fixtures().flatColourMp4(110, 90, 200, "bt709", "tv"), {}, true, {64, 64}},
        {"a box it fits in", fixtures().flatColourMp4(110, 90, 200, "bt709", "tv"), {100, 100}, true, {64, 64}},
        {"an odd size the chroma cannot halve",
         fixtures().flatColourMp4(110, 90, 200, "bt709", "tv"),
         {33, 33},
         false,
         {33, 33}},
        {"another matrix", fixtures().flatColourMp4(110, 90, 200, "smpte170m", "tv"), {32, 32}, false, {32, 32}},
        {"full range", fixtures().flatColourMp4(110, 90, 200, "bt709", "pc"), {32, 32}, false, {32, 32}},
        {"turned by its display matrix", fixtures().rotatedMp4(90), {32, 32}, false, {}},
    };
    for (const Case& c : cases) {
        auto generator = VideoFrameGenerator::open(c.path);
        ASSERT_TRUE(generator.has_value()) << c.what;
        (*generator)->setMaximumSize(c.box);
        const auto picture = (*generator)->copyEncoderPicture(MediaTime(1, 25));
        ASSERT_TRUE(picture.has_value()) << c.what;
        EXPECT_EQ(picture->isDecodedFrame(), c.decoded) << c.what;
        if (!c.size.isEmpty()) {
            EXPECT_EQ(picture->size(), c.size) << c.what;
        }
        if (c.decoded) {
            const AVFrame* frame = picture->decodedFrame();
            const int x = frame->width / 2, y = frame->height / 2;
            EXPECT_NEAR(frame->data[0][y * frame->linesize[0] + x], 110, 1) << c.what;
            EXPECT_NEAR(frame->data[1][y / 2 * frame->linesize[1] + x / 2], 90, 1) << c.what;
            EXPECT_NEAR(frame->data[2][y / 2 * frame->linesize[2] + x / 2], 200, 1) << c.what;
        } else {
            EXPECT_EQ(picture->image(), *(*generator)->copyImage(MediaTime(1, 25))) << c.what;
        }
    }
}

// A picture of twice the encoder's size in each direction (4K for 1080p) is halved
// plane by plane: within one code value of the general scaler on the same
// decoded picture, with the fast and the accurate conversion alike.
TEST(VideoFrameGenerator, AnEncodersPictureOfTwiceTheSizeIsHalvedAsTheGeneralScalerWould)
{
    const QString path = fixtures().sizedClip(1280, 720);
    for (const bool fast : {true, false}) {
        auto whole = VideoFrameGenerator::open(path);
        auto halved = VideoFrameGenerator::open(path);
        ASSERT_TRUE(whole.has_value() && halved.has_value());
        (*halved)->setMaximumSize({640, 360});
        (*whole)->setFastConversion(fast);
        (*halved)->setFastConversion(fast);
        for (int index = 0; index < 3; ++index) {
            const auto source = (*whole)->copyEncoderPicture(frameTime(index));
            const auto picture = (*halved)->copyEncoderPicture(frameTime(index));
            ASSERT_TRUE(source.has_value() && picture.has_value());
            ASSERT_TRUE(source->isDecodedFrame() && picture->isDecodedFrame());
            const AVFrame* in = source->decodedFrame();
            const AVFrame* out = picture->decodedFrame();
            ASSERT_EQ(QSize(out->width, out->height), QSize(640, 360));

            std::vector<uint8_t> planes[3];
            uint8_t* targets[4] = {};
            int strides[4] = {};
            for (int p = 0; p < 3; ++p) {
                strides[p] = media_detail::SliceScaler::paddedStride(p ? 320 : 640);
                planes[p].resize(size_t(strides[p]) * (p ? 180 : 360)
                                 + media_detail::SliceScaler::paddedSlack(strides[p]));
                targets[p] = planes[p].data();
            }
            media_detail::SliceScaler::Setup setup;
            setup.sourceWidth = in->width;
            setup.sourceHeight = in->height;
            setup.sourceFormat = AV_PIX_FMT_YUV420P;
            setup.targetWidth = 640;
            setup.targetHeight = 360;
            setup.targetFormat = AV_PIX_FMT_YUV420P;
            setup.flags = fast ? SWS_BICUBIC : SWS_BICUBIC | SWS_ACCURATE_RND;
            setup.sourceColorspace = SWS_CS_ITU709;
            setup.targetColorspace = SWS_CS_ITU709;
            setup.sourcePadded = true;
            setup.targetPadded = true;
            const uint8_t* const sources[4] = {in->data[0], in->data[1], in->data[2], nullptr};
            media_detail::SliceScaler scaler;
            ASSERT_TRUE(scaler.scale(setup, sources, in->linesize, targets, strides));
            int largest = 0;
            for (int p = 0; p < 3; ++p)
                for (int y = 0; y < (p ? 180 : 360); ++y)
                    for (int x = 0; x < (p ? 320 : 640); ++x)
                        largest = std::max(largest,
                                           std::abs(int(out->data[p][y * out->linesize[p] + x])
                                                    - int(planes[p][size_t(y) * size_t(strides[p]) + size_t(x)])));
            EXPECT_LE(largest, 1) << "frame " << index << (fast ? " (fast)" : " (accurate)");
        }
    }
}

TEST(VideoFrameGenerator, BadInputGivesErrors)
{
    auto& f = fixtures();
    EXPECT_EQ(VideoFrameGenerator::open(f.aacM4a()).error(), MediaError::noVideoTrack);
    EXPECT_EQ(VideoFrameGenerator::open(f.mp3WithCover()).error(), MediaError::noVideoTrack);
    EXPECT_FALSE(VideoFrameGenerator::open(f.truncatedMp4()).has_value());
    EXPECT_FALSE(VideoFrameGenerator::open(f.zeroByteFile("mp4")).has_value());

    // Pictures claiming 65000×65000 pixels are refused, not allocated.
    auto huge = VideoFrameGenerator::open(f.hugeDimensionsAvi());
    if (huge.has_value()) {
        EXPECT_FALSE((*huge)->copyImage(MediaTime::zero()).has_value());
    }
}

} // namespace
} // namespace oryn
