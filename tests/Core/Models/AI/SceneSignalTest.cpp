// The analysis values an automatic grade travels in: the scene classes at their
// exact boundaries, the grade's stored form (every key required), and equality.

#include "Core/Models/AI/SceneSignal.h"
#include "Core/Models/Audio/ClipAudioAnalysis.h"
#include "Core/Models/Color/GradeParams.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace oryn {
namespace {

// Builds a signal from the four quantities the table varies, with g held fixed. A redMinusBlue of
// -0.1 gives r = 0 and b = 0.1.
SceneSignal signal(double luma, double spread, double redMinusBlue, double saturation)
{
    SceneSignal s;
    s.luma = luma;
    s.lumaStdDev = spread;
    // One of red and blue is 0, so r - b is exactly the given difference.
    s.r = std::max(0.0, redMinusBlue);
    s.g = 0.5;
    s.b = std::max(0.0, -redMinusBlue);
    s.saturation = saturation;
    return s;
}

TEST(SceneSignal, ClassifiesByTheFirstMatchingRuleAtItsExactBounds)
{
    // The rows pin which side a value on a bound falls: luma 0.18 is no longer very dark and 0.28
    // has left the dark rule, yet 0.72 still counts as mid. Rule order matters too. The first row
    // has a spread of 0.5, which would suit low key, but its luma of 0.1 is settled first.
    const struct {
        const char* name;
        SceneSignal signal;
        SceneType expected;
    } table[] = {
        {"very dark", signal(0.1, 0.5, 0.3, 0.9), SceneType::night},
        {"luma 0.18 falls to the second rule", signal(0.18, 0.3, 0, 0), SceneType::lowKey},
        {"spread must exceed 0.18", signal(0.2, 0.18, 0, 0), SceneType::night},
        {"spread 0.19", signal(0.2, 0.19, 0, 0), SceneType::lowKey},
        {"luma 0.28 is mid", signal(0.28, 0, 0, 0), SceneType::studioNeutral},
        {"warm interior", signal(0.4, 0, 0.1, 0.21), SceneType::interiorWarm},
        {"warm but pale", signal(0.4, 0, 0.1, 0.2), SceneType::studioNeutral},
        {"cool interior", signal(0.55, 0, -0.1, 0.5), SceneType::interiorCool},
        {"r - b of 0.06 is neither", signal(0.45, 0, 0.06, 0.5), SceneType::studioNeutral},
        {"golden hour needs saturation above 0.3", signal(0.6, 0, 0.1, 0.3), SceneType::exteriorDay},
        {"golden hour", signal(0.6, 0, 0.1, 0.31), SceneType::goldenHour},
        {"cool and pale", signal(0.6, 0, -0.1, 0.1), SceneType::overcast},
        {"neutral 0.25", signal(0.6, 0, 0, 0.25), SceneType::overcast},
        {"neutral 0.26", signal(0.6, 0, 0, 0.26), SceneType::exteriorDay},
        {"luma 0.72 is mid", signal(0.72, 0, 0, 0.1), SceneType::overcast},
        {"bright and saturated 0.15", signal(0.8, 0, 0, 0.15), SceneType::exteriorDay},
        {"high key", signal(0.8, 0, 0, 0.14), SceneType::highKey},
    };
    for (const auto& row : table)
        EXPECT_EQ(row.signal.sceneType(), row.expected) << row.name;
    EXPECT_EQ(rawValue(SceneType::studioNeutral), QStringLiteral("Studio / Neutral"));
    EXPECT_EQ(rawValue(SceneType::lowKey), QStringLiteral("Low-Key"));
}

TEST(GradeParams, StoredFormNeedsEveryKeyAndRoundTrips)
{
    // The braces fill the fields in order. The numbers all differ, so a field read from another
    // one's key shows up as a mismatch, and the accented letter checks that text beyond ASCII
    // survives.
    const GradeParams grade{12.5, -3, 0, 40, -7, 22, 15, -4, QStringLiteral("Studio / Neutral \u00e9")};
    const Json j = toJson(grade);
    GradeParams back;
    ASSERT_TRUE(fromJson(j, back).has_value());
    EXPECT_EQ(back, grade);
    // Each key is first removed and then set to null, on a fresh copy each time, so a failure
    // points to one key. Null is refused just like an absent key, not read as zero.
    for (const char* key : {"exposure", "contrast", "brightness", "highlights", "shadows", "saturation", "temperature",
                            "tint", "sceneName"}) {
        Json missing = j;
        missing.erase(key);
        GradeParams out;
        EXPECT_FALSE(fromJson(missing, out).has_value()) << key << " missing";
        Json null = j;
        null[key] = nullptr;
        EXPECT_FALSE(fromJson(null, out).has_value()) << key << " null";
    }
    Json wrong = j;
    // A number is not converted to text, so the whole read fails.
    wrong["sceneName"] = 3;
    GradeParams out;
    EXPECT_FALSE(fromJson(wrong, out).has_value());
}

TEST(GradeParams, EqualityAndHashing)
{
    GradeParams a{0, 1, 2, 3, 4, 5, 6, 7, QStringLiteral("Night")};
    GradeParams negativeZero = a;
    // exposure is 0 in a, so only the sign of zero differs. Qt's hash containers need equal values
    // to have equal hashes, or lookups would miss them.
    negativeZero.exposure = -0.0;
    EXPECT_EQ(a, negativeZero);
    EXPECT_EQ(qHash(a), qHash(negativeZero));
    GradeParams renamed = a;
    // The trailing space counts: names are compared as they stand, without trimming.
    renamed.sceneName = QStringLiteral("Night ");
    EXPECT_NE(a, renamed);
}

TEST(ClipAudioAnalysis, TempoPresenceTakesPartInEquality)
{
    ClipAudioAnalysis a;
    a.label = QStringLiteral("Clean dialogue");
    ClipAudioAnalysis b = a;
    EXPECT_EQ(a, b);
    // Only b has been given a tempo, which is enough to make the two unequal although the labels
    // match. The same 120 on both sides makes them equal again.
    b.estimatedBPM = 120.0;
    EXPECT_NE(a, b);
    a.estimatedBPM = 120.0;
    EXPECT_EQ(a, b);
}

} // namespace
} // namespace oryn
