/*
 * Checks how one channel style profile is blended into another. Pairs of profiles come from one
 * builder, and the results are compared with tables of weights, analysis counts and extreme
 * counts. The weight steers the measures and the transition, while counts, confidence and date
 * follow rules of their own.
 */
#include "Core/CreatorStyle/ChannelStyleProfile.h"
#include "Platform/Foundation/ReferenceDate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace oryn {
namespace {

// Gives all eleven measures the same number, so a single expected value per case covers them. The
// starting confidence of 0.1 matches no expected result, so the tests pass only when blending
// works the confidence out anew.
ChannelStyleProfile profile(double measure, const char* transition, qint64 clips, qint64 analyses, double seconds)
{
    ChannelStyleProfile p;
    p.id = QStringLiteral("id_") + QString::fromLatin1(transition);
    p.channelName = QString::fromLatin1(transition);
    p.youtubeHandle = QStringLiteral("@h");
    p.niche = ChannelNiche::tech;
    p.source = ChannelStyleProfile::ProfileSource::userAnalyzed;
    p.state = ChannelStyleProfile::AnalysisState::empty;
    p.clipCount = clips;
    p.lastAnalyzed = *dateFromSecondsSinceReferenceDate(seconds);
    p.pacingMultiplier = p.avgCutLengthSecs = p.loudnessTargetDB = p.colorWarmth = p.saturationBoost = p.contrastLevel =
        p.musicPresence = p.silenceRatio = p.bRollFrequency = p.subjectDensityTarget = p.titleCardFrequency = measure;
    p.preferredTransition = QString::fromLatin1(transition);
    p.analysisCount = analyses;
    p.confidenceScore = 0.1;
    return p;
}

// Pointers to members let one loop visit the measures that profile() fills. A measure added to the
// type is not checked here until it is put both in profile() and in this table.
double ChannelStyleProfile::*const kMembers[] = {
    &ChannelStyleProfile::pacingMultiplier,   &ChannelStyleProfile::avgCutLengthSecs,
    &ChannelStyleProfile::loudnessTargetDB,   &ChannelStyleProfile::colorWarmth,
    &ChannelStyleProfile::saturationBoost,    &ChannelStyleProfile::contrastLevel,
    &ChannelStyleProfile::musicPresence,      &ChannelStyleProfile::silenceRatio,
    &ChannelStyleProfile::bRollFrequency,     &ChannelStyleProfile::subjectDensityTarget,
    &ChannelStyleProfile::titleCardFrequency,
};

TEST(ChannelStyleBlendingTest, WeightMovesTheMeasuresAndDecidesTheTransition)
{
    const ChannelStyleProfile self = profile(10, "cut", 3, 1, 100);
    const ChannelStyleProfile other = profile(20, "flash", 4, 9, 200);
    struct Case {
        double weight;
        double measure;
        const char* transition;
    };
    // Measures move linearly: at weight 0.25 the result is 10 + 0.25 * (20 - 10) = 12.5. A
    // transition cannot be mixed, so it switches as a whole, and 0.5 already takes the other
    // profile's. Weights 2 and -1 act as 1 and 0.
    const Case cases[] = {
        {0, 10, "cut"},
        {0.25, 12.5, "cut"},
        {0.49, 14.9, "cut"},
        {0.5, 15, "flash"},
        {1, 20, "flash"},
        {2, 20, "flash"},
        {-1, 10, "cut"},
        {std::numeric_limits<double>::quiet_NaN(), 10, "cut"}, // NaN must never reach a stored profile
    };
    for (const Case& c : cases) {
        const ChannelStyleProfile r = self.blending(other, c.weight);
        for (auto member : kMembers)
            EXPECT_NEAR(r.*member, c.measure, 1e-12) << c.weight;
        EXPECT_EQ(r.preferredTransition, QString::fromLatin1(c.transition)) << c.weight;
        // Identity and state stay; counts, confidence and date follow the rules whatever the weight.
        EXPECT_EQ(r.id, self.id);
        EXPECT_EQ(r.channelName, self.channelName);
        EXPECT_EQ(r.state, self.state);
        EXPECT_EQ(r.clipCount, 7);
        // A blend counts as one more analysis of self, 1 + 1 = 2; the other profile's 9 analyses
        // are not added.
        EXPECT_EQ(r.analysisCount, 2);
        EXPECT_DOUBLE_EQ(r.confidenceScore, 0.56);
        EXPECT_EQ(r.lastAnalyzed, other.lastAnalyzed);
    }
}

TEST(ChannelStyleBlendingTest, ConfidenceFollowsTheAnalysisCountUpToItsCeiling)
{
    const ChannelStyleProfile other = profile(0, "cut", 0, 0, 0);
    struct Case {
        qint64 before;
        qint64 after;
        double confidence;
    };
    // The expected confidence is 0.3 plus 0.13 for each analysis after the blend: 0.3 + 0.13 * 3 =
    // 0.69. Five analyses reach 0.95, and eleven stay there.
    const Case cases[] = {{1, 2, 0.56}, {2, 3, 0.69}, {3, 4, 0.82}, {4, 5, 0.95}, {10, 11, 0.95}};
    for (const Case& c : cases) {
        const ChannelStyleProfile r = profile(0, "cut", 0, c.before, 0).blending(other, 0.3);
        EXPECT_EQ(r.analysisCount, c.after);
        EXPECT_NEAR(r.confidenceScore, c.confidence, 1e-12) << c.before;
    }
}

TEST(ChannelStyleBlendingTest, CountsStopAtTheLargestIntegerInsteadOfOverflowing)
{
    // Adding 5 clips or one analysis to this value would overflow a signed integer, which is
    // undefined behaviour in C++.
    const qint64 max = std::numeric_limits<qint64>::max();
    const ChannelStyleProfile r = profile(0, "cut", max, max, 0).blending(profile(0, "cut", 5, 0, 0), 0.5);
    EXPECT_EQ(r.clipCount, max);
    EXPECT_EQ(r.analysisCount, max);
    EXPECT_DOUBLE_EQ(r.confidenceScore, 0.95);
}

} // namespace
} // namespace oryn
