// Requests that step backwards (a clip played in reverse) are answered from a window
// of pictures decoded forward once, within its memory budget, instead of a seek and
// a decode up to a whole group of pictures for every frame.
#include "Platform/Media/VideoFrameGenerator.h"

#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace oryn {
namespace {

test::MediaFixtures& fixtures()
{
    static test::MediaFixtures instance(test::fixtureCacheDir());
    return instance;
}

MediaTime frameTime(int index)
{
    return MediaTime(index * 20, 600); // 30 fps
}

// The middle of a frame's time on screen, as the renderer asks.
MediaTime middleOf(int index)
{
    return MediaTime(index * 20 + 10, 600);
}

struct Pass {
    qint64 decoded = 0;
    qint64 mostHeld = 0;
};

// Asks for `last`, then every `step`-th frame before it down to 0; every answer
// must be the frame asked for.
Pass backwards(VideoFrameGenerator& generator, int last, int step, const std::string& name)
{
    Pass pass;
    const qint64 before = generator.picturesDecoded();
    for (int index = last; index >= 0; index -= step) {
        MediaTime actual;
        const auto image = generator.copyImage(middleOf(index), &actual);
        EXPECT_TRUE(image.has_value()) << name << " frame " << index;
        if (!image)
            return pass;
        EXPECT_EQ(test::MediaFixtures::decodeFrameIndex(*image), index) << name;
        EXPECT_EQ(actual, frameTime(index)) << name;
        pass.mostHeld = std::max(pass.mostHeld, generator.backwardWindowBytes());
    }
    pass.decoded = generator.picturesDecoded() - before;
    return pass;
}

TEST(VideoFrameGeneratorBackward, ReversedPassesDecodeEachGroupAboutOnceWithinTheBudget)
{
    auto& f = fixtures();
    struct Case {
        const char* name;
        QString file;
        int frames;
        int gop;
    } cases[] = {
        {"short groups with two B-frames", f.indexedAtRate(QStringLiteral("30"), 90, 12), 90, 12},
        {"two-second groups", f.indexedTwoSecondKeysMp4(), 180, 60},
        {"one group of 150 with three B-frames", f.indexedH264Mp4(), 150, 150},
    };
    constexpr qint64 kRoomy = qint64(64) * 1024 * 1024;
    for (const Case& c : cases) {
        ASSERT_FALSE(c.file.isEmpty()) << c.name;
        auto plain = VideoFrameGenerator::open(c.file);
        auto windowed = VideoFrameGenerator::open(c.file);
        ASSERT_TRUE(plain && windowed) << c.name;
        (*windowed)->setBackwardWindow(kRoomy);
        const Pass seeking = backwards(**plain, c.frames - 1, 1, c.name + std::string(" without a window"));
        const Pass held = backwards(**windowed, c.frames - 1, 1, c.name);
        EXPECT_EQ(seeking.mostHeld, 0) << c.name;
        EXPECT_GT(held.mostHeld, 0) << c.name;
        EXPECT_LE(held.mostHeld, kRoomy) << c.name;
        // The last group is decoded twice (once for the first frame asked for, once
        // for the window), every other picture once, and each window decodes the
        // picture after its last.
        EXPECT_LE(held.decoded, c.frames + c.gop + c.frames / c.gop) << c.name;
        // A few pictures per group are cheap to decode for every frame; long groups are not.
        if (c.gop > 12) {
            EXPECT_GT(seeking.decoded, 4 * held.decoded) << c.name;
        }
        // Going forward again, past the window, lets the window go.
        const auto ahead = (*windowed)->copyImage(middleOf(c.frames - 1));
        ASSERT_TRUE(ahead.has_value()) << c.name;
        EXPECT_EQ(test::MediaFixtures::decodeFrameIndex(*ahead), c.frames - 1) << c.name;
        EXPECT_EQ((*windowed)->backwardWindowBytes(), 0) << c.name;
    }
}

TEST(VideoFrameGeneratorBackward, ASmallBudgetKeepsTheNearestPicturesAndStaysRight)
{
    // A 320×180 picture is about 90 kB decoded: room for two.
    constexpr qint64 kTwoPictures = 200 * 1024;
    for (int step : {1, 3}) {
        auto generator = VideoFrameGenerator::open(fixtures().indexedTwoSecondKeysMp4());
        ASSERT_TRUE(generator.has_value());
        (*generator)->setBackwardWindow(kTwoPictures);
        const Pass pass = backwards(**generator, 179, step, "step " + std::to_string(step));
        EXPECT_GT(pass.mostHeld, 0);
        EXPECT_LE(pass.mostHeld, kTwoPictures);
    }
}

TEST(VideoFrameGeneratorBackward, SteppingBackAndForthAnswersEveryFrame)
{
    auto generator = VideoFrameGenerator::open(fixtures().indexedAtRate(QStringLiteral("30"), 90, 12));
    ASSERT_TRUE(generator.has_value());
    (*generator)->setBackwardWindow(qint64(16) * 1024 * 1024);
    // A viewer stepping a frame back and forth, jumping, then playing backwards
    // across the groups' edges (key frames at 0, 12, 24, …).
    for (int index : {50, 49, 50, 48, 47, 51, 30, 25, 24, 23, 12, 11, 13, 0, 89, 88, 87, 86, 85, 84, 83, 60}) {
        const auto image = (*generator)->copyImage(middleOf(index));
        ASSERT_TRUE(image.has_value()) << index;
        EXPECT_EQ(test::MediaFixtures::decodeFrameIndex(*image), index);
    }
    // A picture held in the window also answers as decoded, for an encoder.
    ASSERT_TRUE((*generator)->copyImage(middleOf(70)).has_value());
    ASSERT_TRUE((*generator)->copyImage(middleOf(69)).has_value());
    const qint64 decodedBefore = (*generator)->picturesDecoded();
    const auto decoded = (*generator)->copyEncoderPicture(middleOf(65));
    ASSERT_TRUE(decoded.has_value());
    EXPECT_FALSE(decoded->isNull());
    EXPECT_EQ((*generator)->picturesDecoded(), decodedBefore) << "65 lies in the window decoded for 69";
    EXPECT_GT((*generator)->backwardWindowBytes(), 0);
}

} // namespace
} // namespace oryn
