#include "Core/Engine/ClipTimeMap.h"
#include "Core/Engine/TimelineCompositionBuilder.h"

#include "Platform/Media/CompositionRenderer.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace oryn {
namespace {

using test::MediaFixtures;

// Level in dB (a full-scale sine is 0 dB) of one frequency in the left channel of
// interleaved stereo, by a Goertzel filter.
double toneLevel(const QList<float>& interleaved, double frequency)
{
    const qsizetype count = interleaved.size() / 2;
    const double w = 2.0 * std::numbers::pi * frequency / 48000.0;
    const double coefficient = 2.0 * std::cos(w);
    double s1 = 0, s2 = 0;
    for (qsizetype i = 0; i < count; ++i) {
        const double s0 = interleaved[2 * i] + coefficient * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    const double power = s1 * s1 + s2 * s2 - coefficient * s1 * s2;
    return 20.0 * std::log10(std::max(2.0 * std::sqrt(std::max(power, 0.0)) / double(count), 1e-9));
}

Clip clipAt(std::optional<double> speed, bool reversed, qint64 duration)
{
    Clip c;
    c.id = QStringLiteral("c");
    c.assetId = QStringLiteral("A");
    c.durationFrames = duration;
    c.sourceInFrame = 15;
    c.sourceOutFrame = 15 + duration;
    c.editDetails().speed = speed;
    if (reversed)
        c.editDetails().reversed = true;
    return c;
}

// The sound of a retimed clip lasts as long as its picture: sped up, its tone rises
// by the speed (pitch follows speed, like tape); played backwards or frozen, it is
// silent.
TEST(TimelineCompositionRetime, SoundFollowsTheSpeedAndIsSilentBackwardsOrHeld)
{
    MediaFixtures fixtures(test::fixtureCacheDir());
    MediaAsset asset;
    asset.id = QStringLiteral("A");
    asset.filePath = fixtures.indexedH264Mp4(); // a 440 Hz tone
    const QHash<QString, MediaAsset> assets{{asset.id, asset}};
    struct Case {
        const char* name;
        std::optional<double> speed;
        bool reversed;
        double tone; ///< 0: silence
    } cases[] = {
        {"normal", std::nullopt, false, 440}, {"double", 2.0, false, 880},     {"half", 0.5, false, 220},
        {"negative speed", -1.0, false, 0},   {"reversed flag", 1.0, true, 0}, {"hold", 0.0, false, 0},
    };
    std::optional<double> reference;
    for (const Case& c : cases) {
        Timeline timeline;
        timeline.frameRate = 30;
        timeline.primaryStoryline = {clipAt(c.speed, c.reversed, 45)};
        const auto built = TimelineCompositionBuilder::build(timeline, assets);
        ASSERT_TRUE(built) << c.name;
        CompositionAudioRenderer audio(built->composition);
        EXPECT_EQ(audio.frameCount(), 72000) << c.name; // 1.5 s, as long as the picture
        // In small blocks, as the player asks, so block edges are crossed.
        QList<float> sound;
        for (qint64 at = 0; at < 48000; at += 1600)
            sound.append(audio.render(at, 1600));
        if (c.tone == 0) {
            const float peak = *std::max_element(sound.begin(), sound.end(),
                                                 [](float a, float b) { return std::abs(a) < std::abs(b); });
            EXPECT_EQ(std::abs(peak), 0.0f) << c.name;
            continue;
        }
        // As loud as the tone at normal speed (the first case).
        const double level = toneLevel(sound, c.tone);
        if (!reference)
            reference = level;
        EXPECT_GT(level, -30.0) << c.name;
        EXPECT_NEAR(level, *reference, 0.5) << c.name;
        // Not the original tone left in, nor a neighbour an octave off.
        for (double other : {440.0, 880.0, 220.0}) {
            if (other != c.tone) {
                EXPECT_LT(toneLevel(sound, other), level - 25.0) << c.name << " at " << other;
            }
        }
    }
}

TEST(ClipTimeMap, SpeedAndDirectionComeFromSpeedAndReversed)
{
    struct Case {
        std::optional<double> speed;
        std::optional<bool> reversed;
        double rate;
        bool backwards;
    } cases[] = {
        {std::nullopt, std::nullopt, 1, false},
        {2.0, std::nullopt, 2, false},
        {-0.5, std::nullopt, 0.5, true},
        {-1.0, true, 1, true}, // both say backwards: they never cancel out
        {0.0, false, 0, false},
        {std::nan(""), true, 1, true},
        {INFINITY, std::nullopt, 1, false},
    };
    for (const Case& c : cases) {
        Clip clip;
        clip.editDetails().speed = c.speed;
        clip.editDetails().reversed = c.reversed;
        const ClipTimeMap timing = ClipTimeMap::of(clip);
        EXPECT_EQ(timing.rate(), c.rate);
        EXPECT_EQ(timing.reversed(), c.backwards);
    }
}

TEST(ClipTimeMap, AHoldFrameFreezesThePictureUnderItsStart)
{
    auto media = [](const QString& id, qint64 start, qint64 duration, qint64 in) {
        Clip c;
        c.id = id;
        c.assetId = QStringLiteral("A");
        c.timelineStartFrame = start;
        c.durationFrames = duration;
        c.sourceInFrame = in;
        return c;
    };
    Clip hold;
    hold.type = NLEClipType::gap;
    hold.editDetails().speed = 0.0;
    hold.durationFrames = 10;
    Clip gap;
    gap.type = NLEClipType::gap;
    struct Case {
        qint64 holdStart;
        QString clip;
        double frame; ///< the held source frame's middle
    } cases[] = {
        {30, "a", 30.5}, // inside a
        {60, "b", 100.5}, // at the cut, b was moved to the hold's end
        {200, "", 0}, // nothing touches it
    };
    for (const Case& c : cases) {
        hold.timelineStartFrame = c.holdStart;
        gap.timelineStartFrame = c.holdStart;
        const QList<Clip> storyline{media("a", 0, 60, 0), hold, gap, media("b", 70, 20, 100)};
        const auto held = ClipTimeMap::heldPicture(storyline, hold);
        if (c.clip.isEmpty()) {
            EXPECT_FALSE(held);
            continue;
        }
        ASSERT_TRUE(held);
        EXPECT_EQ(held->clip.id, c.clip);
        EXPECT_DOUBLE_EQ(ClipTimeMap::of(held->clip).shownFrameMiddle(held->clipFrame), c.frame);
    }
    // With nothing after it, the hold freezes the last frame of the clip ending there.
    hold.timelineStartFrame = 60;
    const auto last = ClipTimeMap::heldPicture({media("a", 0, 60, 0), hold}, hold);
    ASSERT_TRUE(last);
    EXPECT_DOUBLE_EQ(ClipTimeMap::of(last->clip).shownFrameMiddle(last->clipFrame), 59.5);
}

} // namespace
} // namespace oryn
