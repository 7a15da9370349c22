/*
 * Checks what is derived from a channel style profile and how it is stored. One fully filled
 * sample feeds the tests: a table of small changes to it probes the bounds at which learning
 * thresholds switch, and others compare copied measures or send the sample through JSON and back.
 * Broken documents are made by altering one key of a valid one. A last test pins the order, icons
 * and raw names of the niches.
 */
#include "Core/CreatorStyle/ChannelStyleProfile.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/ReferenceDate.h"

#include <gtest/gtest.h>

using namespace oryn;

namespace {

// Sets each field, so that a round trip which loses one shows up as an inequality. The threshold
// cases also lean on these values: a case that changes one measure gets its other inputs from
// here, so changing a number can move thresholds in cases that never mention it.
ChannelStyleProfile sample()
{
    ChannelStyleProfile p;
    p.id = QStringLiteral("user_1");
    p.channelName = QStringLiteral("Channel");
    p.youtubeHandle = QStringLiteral("@channel");
    p.niche = ChannelNiche::realEstate;
    p.channelIcon = icon(ChannelNiche::realEstate);
    p.source = ChannelStyleProfile::ProfileSource::userAnalyzed;
    p.state = ChannelStyleProfile::AnalysisState::ready;
    p.clipCount = 12;
    p.lastAnalyzed = *dateFromSecondsSinceReferenceDate(700'000'000.25);
    p.pacingMultiplier = 1.1;
    p.avgCutLengthSecs = 4;
    p.preferredTransition = QStringLiteral("crossfade");
    p.loudnessTargetDB = -16;
    p.colorWarmth = 0.2;
    p.saturationBoost = 8;
    p.contrastLevel = 0.7;
    p.musicPresence = 0.5;
    p.silenceRatio = 0.1;
    p.bRollFrequency = 10;
    p.subjectDensityTarget = 0.3;
    p.titleCardFrequency = 0.3;
    p.analysisCount = 2;
    p.confidenceScore = 0.56;
    return p;
}

// Pairs one edit of the sample with the checks it should satisfy. The lambdas in the table capture
// nothing, which is what lets them convert to these plain function pointers.
struct ThresholdCase {
    const char* label;
    void (*change)(ChannelStyleProfile&);
    void (*check)(const LearningThresholds&);
};

const ThresholdCase kThresholdCases[] = {
    {"no cut length", [](ChannelStyleProfile& p) { p.avgCutLengthSecs = 0; },
     [](const LearningThresholds& t) {
         // A cut length of 0 cannot be divided into 60 seconds, so a fixed 30 cuts per minute
         // stands in.
         EXPECT_EQ(t.cutsPerMinute, 30);
         EXPECT_EQ(t.minClipLengthSecs, 0.25);
     }},
    {"half-second cuts", [](ChannelStyleProfile& p) { p.avgCutLengthSecs = 0.5; },
     [](const LearningThresholds& t) {
         EXPECT_EQ(t.cutsPerMinute, 120);
         // The shortest clip is 0.3 of the cut length but not below 0.25 s: 0.3 * 0.5 = 0.15 is
         // raised to 0.25, while 4 s cuts give 1.2.
         EXPECT_EQ(t.minClipLengthSecs, 0.25);
     }},
    {"four-second cuts", [](ChannelStyleProfile& p) { p.avgCutLengthSecs = 4; },
     [](const LearningThresholds& t) {
         EXPECT_EQ(t.cutsPerMinute, 15);
         EXPECT_DOUBLE_EQ(t.minClipLengthSecs, 1.2);
     }},
    {"pacing 1.2", [](ChannelStyleProfile& p) { p.pacingMultiplier = 1.2; },
     [](const LearningThresholds& t) {
         // Exactly 1.2 still belongs to the middle band; the short hook and the lower confidence
         // start just above it, at 1.21.
         EXPECT_EQ(t.hookDurationSecs, 20);
         EXPECT_EQ(t.highlightMinConfidence, 0.6);
     }},
    {"pacing 1.21", [](ChannelStyleProfile& p) { p.pacingMultiplier = 1.21; },
     [](const LearningThresholds& t) {
         EXPECT_EQ(t.hookDurationSecs, 10);
         EXPECT_EQ(t.highlightMinConfidence, 0.5);
     }},
    {"pacing 0.9", [](ChannelStyleProfile& p) { p.pacingMultiplier = 0.9; },
     [](const LearningThresholds& t) {
         // Hook length and highlight confidence do not switch together at the slow end: 0.9
         // already has the 45 s hook but keeps 0.6, and the confidence rises to 0.72 only below
         // 0.9.
         EXPECT_EQ(t.hookDurationSecs, 45);
         EXPECT_EQ(t.highlightMinConfidence, 0.6);
     }},
    {"pacing 0.89", [](ChannelStyleProfile& p) { p.pacingMultiplier = 0.89; },
     [](const LearningThresholds& t) {
         EXPECT_EQ(t.hookDurationSecs, 45);
         EXPECT_EQ(t.highlightMinConfidence, 0.72);
     }},
    {"subject density 0.45", [](ChannelStyleProfile& p) { p.subjectDensityTarget = 0.45; },
     [](const LearningThresholds& t) {
         // Dampening and caption style have separate bounds. At 0.45 the dampening is already
         // 0.65, against 0.45 for the sample's density of 0.3, yet the caption stays in the lower
         // third until the density passes 0.5.
         EXPECT_EQ(t.skinToneDampening, 0.65);
         EXPECT_EQ(t.captionStyle, QStringLiteral("lower-third"));
     }},
    {"subject density 0.5", [](ChannelStyleProfile& p) { p.subjectDensityTarget = 0.5; },
     [](const LearningThresholds& t) { EXPECT_EQ(t.captionStyle, QStringLiteral("lower-third")); }},
    {"subject density 0.51", [](ChannelStyleProfile& p) { p.subjectDensityTarget = 0.51; },
     [](const LearningThresholds& t) { EXPECT_EQ(t.captionStyle, QStringLiteral("center")); }},
    {"silence and music on their bounds",
     [](ChannelStyleProfile& p) {
         p.silenceRatio = 0.3;
         p.musicPresence = 0.7;
     },
     [](const LearningThresholds& t) {
         // Both bounds are exclusive: 0.3 silence and 0.7 music still give the lower levels, and
         // the next case, 0.01 higher on each, gives the raised ones.
         EXPECT_EQ(t.silenceDBThreshold, -44);
         EXPECT_EQ(t.speechDuckLevelDB, -20);
         EXPECT_EQ(t.skinToneDampening, 0.45);
     }},
    {"silence and music above their bounds",
     [](ChannelStyleProfile& p) {
         p.silenceRatio = 0.31;
         p.musicPresence = 0.71;
     },
     [](const LearningThresholds& t) {
         EXPECT_EQ(t.silenceDBThreshold, -35);
         EXPECT_EQ(t.speechDuckLevelDB, -12);
     }},
    {"B-roll 24", [](ChannelStyleProfile& p) { p.bRollFrequency = 24; },
     [](const LearningThresholds& t) { EXPECT_EQ(t.brollCoverageRatio, 0.8); }},
    {"B-roll 18", [](ChannelStyleProfile& p) { p.bRollFrequency = 18; },
     [](const LearningThresholds& t) { EXPECT_DOUBLE_EQ(t.brollCoverageRatio, 0.6); }},
};

} // namespace

TEST(ChannelStyleProfileTest, ThresholdsFollowTheProfileAtEveryBound)
{
    for (const ThresholdCase& c : kThresholdCases) {
        SCOPED_TRACE(c.label);
        // A fresh sample for each case keeps one case's change from leaking into the next.
        ChannelStyleProfile p = sample();
        c.change(p);
        c.check(p.asLearningThresholds());
    }
}

TEST(ChannelStyleProfileTest, ThresholdsCarryTheProfilesOwnMeasures)
{
    const ChannelStyleProfile p = sample();
    const LearningThresholds t = p.asLearningThresholds();
    // These two are compared with literals, since no field of the sample holds them; the values
    // below must arrive from the profile unchanged.
    EXPECT_EQ(t.audioDenoiseFloorDB, -45);
    EXPECT_EQ(t.exposureBoostMax, 5);
    EXPECT_EQ(t.loudnessTargetDB, p.loudnessTargetDB);
    EXPECT_EQ(t.pacingTargetMultiplier, p.pacingMultiplier);
    EXPECT_EQ(t.saturationBoostMax, p.saturationBoost);
    EXPECT_EQ(t.contrastUnderMotion, p.contrastLevel);
    EXPECT_EQ(t.colorWarmthBias, p.colorWarmth);
    EXPECT_EQ(t.titleCardFrequency, p.titleCardFrequency);
    EXPECT_EQ(t.musicPresenceTarget, p.musicPresence);
    EXPECT_EQ(t.preferredTransition, p.preferredTransition);
}

TEST(ChannelStyleProfileTest, RoundTripsThroughItsTwentyThreeKeys)
{
    const ChannelStyleProfile p = sample();
    const Json document = toJson(p);
    ASSERT_EQ(document.size(), 23u);
    // The document keeps the order in which keys are written. Sorted by name, it would begin with
    // analysisCount instead.
    EXPECT_EQ(document.begin().key(), "id");
    EXPECT_EQ(document["niche"], "realEstate");
    EXPECT_EQ(document["source"], "userAnalyzed");
    // The date is stored as a number of seconds. The fraction .25 is exact in binary, so exact
    // comparison works and would reveal rounding to whole seconds.
    EXPECT_EQ(document["lastAnalyzed"], 700'000'000.25);
    EXPECT_TRUE(document["clipCount"].is_number_integer());
    const auto back = decodeValue<ChannelStyleProfile>(*encodeValue(p));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, p);
    // Equal profiles must hash alike, or hashed containers would fail to find a decoded copy.
    EXPECT_EQ(qHash(*back), qHash(p));

    ChannelStyleProfile never = p;
    never.lastAnalyzed = ChannelStyleProfile::distantPast();
    // A profile without an analysis date is stored as a large negative number, not as null or a
    // missing key, and must read back as the same date.
    EXPECT_EQ(toJson(never)["lastAnalyzed"], -63'114'076'800.0);
    EXPECT_EQ(decodeValue<ChannelStyleProfile>(*encodeValue(never)), never);
}

TEST(ChannelStyleProfileTest, DecodingFailsOnAMissingKeyOrAnUnknownCase)
{
    const Json document = toJson(sample());
    ChannelStyleProfile out;
    // Each broken document is a new copy of the valid one with one change, so a failure can come
    // from that change alone.
    Json missing = document;
    missing.erase("confidenceScore");
    EXPECT_FALSE(fromJson(missing, out).has_value());
    Json state = document;
    state["state"] = "done";
    EXPECT_FALSE(fromJson(state, out).has_value());
    Json niche = document;
    // Raw names are matched with their case, so the capital letter is enough to make decoding
    // fail.
    niche["niche"] = "Vlog";
    EXPECT_FALSE(fromJson(niche, out).has_value());
}

TEST(ChannelNicheTest, ListsTheTwentySixNichesInOrder)
{
    const auto niches = allCases<ChannelNiche>();
    ASSERT_EQ(niches.size(), 26);
    EXPECT_EQ(niches.first(), ChannelNiche::vlog);
    EXPECT_EQ(niches.last(), ChannelNiche::general);
    EXPECT_EQ(icon(ChannelNiche::diy), QStringLiteral("wrench.and.screwdriver.fill"));
    EXPECT_EQ(rawValue(ChannelNiche::asmr), QStringLiteral("asmr"));
}
