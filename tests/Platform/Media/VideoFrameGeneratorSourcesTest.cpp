// Frames from awkward sources, each checked against ffmpeg's own decode of the
// same file: every picture width, streams without an index, non-square pixels.

#include "Platform/Media/VideoFrameGenerator.h"

#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace oryn {
namespace {

using test::MediaFixtures;

MediaFixtures& fixtures()
{
    static MediaFixtures instance(test::fixtureCacheDir());
    return instance;
}

// The converter writes whole blocks; at these widths a line that is exactly
// 4 × width bytes once overflowed (portrait phone video among them). Under
// AddressSanitizer any write past a picture fails this test.
TEST(VideoFrameGeneratorSources, EveryWidthConvertsWithinItsPicture)
{
    const QSize sizes[] = {{1080, 1920}, {1918, 8}, {1000, 8}, {360, 8}, {200, 8}, {120, 8}, {88, 8}, {72, 8},
                           {56, 8},      {40, 8},   {30, 8},   {24, 8},  {2, 2},   {4, 4},   {6, 6},  {8, 8},
                           {10, 10},     {12, 12},  {14, 14},  {3, 5},   {33, 7},  {1081, 9}};
    for (const QSize size : sizes) {
        const QString path = fixtures().sizedClip(size.width(), size.height());
        ASSERT_FALSE(path.isEmpty()) << size.width() << "x" << size.height();
        const QImage reference = fixtures().ffmpegFrame(path, 1);
        ASSERT_EQ(reference.size(), size);
        for (const bool fast : {true, false}) {
            auto generator = VideoFrameGenerator::open(path);
            ASSERT_TRUE(generator.has_value());
            (*generator)->setFastConversion(fast);
            const auto image = (*generator)->copyImage(MediaTime(1, 30));
            ASSERT_TRUE(image.has_value()) << size.width() << "x" << size.height();
            EXPECT_EQ(image->size(), size);
            // ffmpeg's default conversion interpolates colour a little differently;
            // a wrong line length or a smeared picture differs by tens of levels.
            EXPECT_LT(MediaFixtures::greyDifference(*image, reference), 6.0)
                << size.width() << "x" << size.height() << (fast ? " fast" : " accurate");
            // Half size goes through the converter's scaling path.
            (*generator)->setMaximumSize(QSize(std::max(1, size.width() / 2), std::max(1, size.height() / 2)));
            EXPECT_TRUE((*generator)->copyImage(MediaTime(2, 30)).has_value());
        }
    }
}

// MPEG-TS, M2TS and MPEG-PS carry no index: a seek lands wherever a timestamp
// search puts it, often where nothing decodes (one key frame in a screen
// recording, open GOPs on a DVD, timestamps that wrap). Every frame must still be
// the one ffmpeg shows at that position.
TEST(VideoFrameGeneratorSources, StreamsWithoutAnIndexGiveEveryFrame)
{
    for (const char* kind : {"ts", "m2ts", "mpg", "wrap"}) {
        const QString path = fixtures().indexedStream(QString::fromLatin1(kind));
        ASSERT_FALSE(path.isEmpty()) << kind;
        auto generator = VideoFrameGenerator::open(path);
        ASSERT_TRUE(generator.has_value()) << kind;
        (*generator)->setFastConversion(true);
        // A fresh generator asked for the end first, then the start, then jumps.
        for (const int index : {89, 88, 0, 1, 45, 31, 2, 60, 87, 89}) {
            MediaTime actual;
            const auto image = (*generator)->copyImage(MediaTime(index, 30), &actual);
            ASSERT_TRUE(image.has_value()) << kind << " frame " << index;
            EXPECT_EQ(MediaFixtures::decodeFrameIndex(*image), index) << kind;
            EXPECT_NEAR(actual.seconds(), index / 30.0, 0.002) << kind << " frame " << index;
        }
        for (const int index : {0, 45, 89}) {
            const auto image = (*generator)->copyImage(MediaTime(index, 30));
            ASSERT_TRUE(image.has_value());
            EXPECT_LT(MediaFixtures::greyDifference(*image, fixtures().ffmpegFrame(path, index)), 3.0)
                << kind << " frame " << index;
        }
        // After the last frame there is none, and the generator says so.
        EXPECT_EQ((*generator)->copyImage(MediaTime::fromSeconds(3.5)).error(), MediaError::noFrameAtTime) << kind;
    }
}

TEST(VideoFrameGeneratorSources, NonSquarePixelsComeOutInTheirDisplayShape)
{
    struct Case {
        int num, den;
        QSize shown; // 720×480 stretched by the pixel aspect ratio
        QSize thumbnail; // fitted into 160×90
    };
    const Case cases[] = {{32, 27, {853, 480}, {160, 90}}, {8, 9, {640, 480}, {120, 90}}};
    for (const Case& c : cases) {
        const QString path = fixtures().anamorphicClip(c.num, c.den);
        ASSERT_FALSE(path.isEmpty());
        auto generator = VideoFrameGenerator::open(path);
        ASSERT_TRUE(generator.has_value());
        (*generator)->setFastConversion(true);
        const auto picture = (*generator)->copyPicture(MediaTime(1, 30));
        ASSERT_TRUE(picture.has_value());
        EXPECT_FALSE(picture->isDecodedFrame()) << "non-square pixels must be stretched before encoding";
        EXPECT_EQ(picture->size(), c.shown) << c.num << ":" << c.den;
        const QImage reference = fixtures().ffmpegFrame(path, 1);
        EXPECT_EQ(reference.size(), c.shown);
        EXPECT_LT(MediaFixtures::greyDifference(picture->image(), reference), 3.0) << c.num << ":" << c.den;

        (*generator)->setMaximumSize(QSize(160, 90));
        const auto small = (*generator)->copyImage(MediaTime(2, 30));
        ASSERT_TRUE(small.has_value());
        EXPECT_EQ(small->size(), c.thumbnail) << c.num << ":" << c.den;
    }
}

// A track whose pictures cannot be decoded at all says so rather than "no frame
// here", for every time, after one search through the file.
TEST(VideoFrameGeneratorSources, UndecodableTracksSaySo)
{
    auto generator = VideoFrameGenerator::open(fixtures().undecodableStream());
    ASSERT_TRUE(generator.has_value());
    for (const double seconds : {1.0, 0.0, 1.5})
        EXPECT_EQ((*generator)->copyImage(MediaTime::fromSeconds(seconds)).error(), MediaError::decodeFailed)
            << seconds;
}

TEST(VideoFrameGeneratorSources, StillsAndDamagedStreamsAreNotMovies)
{
    EXPECT_EQ(VideoFrameGenerator::open(fixtures().stillNamedLikeMovie()).error(), MediaError::stillImage);
    EXPECT_EQ(VideoFrameGenerator::open(fixtures().damagedVideoStreamMkv()).error(), MediaError::noVideoTrack);
}

} // namespace
} // namespace oryn
