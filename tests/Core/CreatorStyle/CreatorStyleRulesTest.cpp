/*
 * Pins the small rules that turn style measures into playback and display choices: music volume
 * under speech, overall volume, a word for colour tone and a transition style. Each test walks a
 * table with values on and just past the bounds. NaN and infinity are included because they slip
 * through ordinary range checks in different ways.
 */
#include "Core/CreatorStyle/CreatorStyleRules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace oryn;

namespace {
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
} // namespace

TEST(CreatorStyleRulesTest, MusicKeepsMoreVolumeTheMoreTheStyleUsesIt)
{
    // A presence on a bound keeps the lower step: 0.3 gives 0.15 and 0.31 gives 0.25. NaN falls to
    // the lowest volume.
    const struct {
        double presence;
        double volume;
    } cases[] = {{0.0, 0.15}, {0.3, 0.15}, {0.31, 0.25}, {0.6, 0.25}, {0.61, 0.35}, {1.0, 0.35}, {kNaN, 0.15}};
    for (const auto& c : cases)
        EXPECT_EQ(CreatorStyleRules::duckingMusicVolume(c.presence), c.volume) << c.presence;
}

TEST(CreatorStyleRulesTest, LoudnessTargetIsUnityAtMinus18AndClampedToHalfAndOne)
{
    const struct {
        double dB;
        double volume;
    } cases[] = {{-18, 1.0}, {-14, 1.0}, {0, 1.0}, {kInf, 1.0}, {-30, 0.5}, {-kInf, 0.5}};
    for (const auto& c : cases)
        EXPECT_EQ(CreatorStyleRules::loudnessTargetVolume(c.dB), c.volume) << c.dB;
    // Between the clamps the volume is 10^((dB + 18) / 20): -24 gives 10^-0.3, about 0.5012. At
    // -30 the formula gives about 0.25, which is raised to 0.5.
    EXPECT_NEAR(*CreatorStyleRules::loudnessTargetVolume(-24), 0.5012, 1e-4);
    EXPECT_NEAR(*CreatorStyleRules::loudnessTargetVolume(-20), 0.7943, 1e-4);
    // NaN has no sensible volume, so the result is empty rather than one of the clamp limits.
    EXPECT_FALSE(CreatorStyleRules::loudnessTargetVolume(kNaN).has_value());
}

TEST(CreatorStyleRulesTest, ToneWordIsNeutralOnItsBounds)
{
    const struct {
        double warmth;
        const char* word;
    } cases[] = {{-0.31, "Cool"},  {-0.3, "Neutral"}, {0, "Neutral"},
                 {0.3, "Neutral"}, {0.31, "Warm"},    {kNaN, "Neutral"}};
    for (const auto& c : cases)
        EXPECT_EQ(CreatorStyleRules::toneWord(c.warmth), QString::fromLatin1(c.word)) << c.warmth;
}

TEST(CreatorStyleRulesTest, OnlyThreeTransitionsMapToAStyle)
{
    EXPECT_EQ(CreatorStyleRules::transitionStyle(QStringLiteral("crossfade")), QStringLiteral("crossfade"));
    EXPECT_EQ(CreatorStyleRules::transitionStyle(QStringLiteral("flash")), QStringLiteral("flash"));
    EXPECT_EQ(CreatorStyleRules::transitionStyle(QStringLiteral("dip")), QStringLiteral("dip_black"));
    // Names outside the three yield no style at all, not a default one, and matching is
    // case-sensitive, so "Crossfade" fails.
    for (const char* other : {"cut", "wipe", "Crossfade", ""})
        EXPECT_FALSE(CreatorStyleRules::transitionStyle(QString::fromLatin1(other)).has_value()) << other;
}
