/*
 * Checks the three functions that move LearningThresholds. adapt() applies the mean of recorded
 * events, apply() adds one set of named adjustments, and nudge() takes a small step after an
 * accepted or rejected operation. They take the thresholds by value of their result: the base
 * stays as it was and a new set is returned. Limits are enforced on the fields a call moves, so an
 * out-of-range value in an untouched field survives.
 */
#include "Core/Learning/AdaptiveLearningEngine.h"

#include <gtest/gtest.h>

namespace oryn {
namespace {

using namespace AdaptiveLearningEngine;
using Kind = NudgeOperation::Kind;

// Builds a seed event from its kind and its adjustments, leaving the text member between them
// empty.
LearningModule::SeedEvent event(const char* kind, QMap<QString, double> adjustments)
{
    return {QString::fromLatin1(kind), QString(), std::move(adjustments)};
}

TEST(AdaptiveLearningEngine, AdaptMovesByTheMeanOverTheEventsThatNameEachField)
{
    LearningThresholds wild;
    wild.cutsPerMinute = 500;
    // 500 is above the limit of 120 but stays, because no event names the field. Events without
    // adjustments count the same as no events.
    EXPECT_EQ(adapt(wild, {}), wild);
    EXPECT_EQ(adapt(wild, {event("exported", {}), event("corrected", {})}), wild);

    LearningThresholds base;
    base.cutsPerMinute = 30;
    base.hookDurationSecs = 30;
    // The mean is taken per field, over the events that name it. cutsPerMinute gets (4 + 8) / 2 =
    // 6 and goes from 30 to 36; hookDurationSecs is named once, so it gets the full -5 and not
    // half of it.
    const LearningThresholds two =
        adapt(base,
              {event("draft_applied", {{QStringLiteral("cutsPerMinute"), 4}}),
               event("corrected", {{QStringLiteral("cutsPerMinute"), 8}, {QStringLiteral("hookDurationSecs"), -5}})});
    EXPECT_DOUBLE_EQ(two.cutsPerMinute, 36);
    EXPECT_DOUBLE_EQ(two.hookDurationSecs, 25);

    struct Case {
        const char* name;
        LearningModule::SeedEvent event;
        double LearningThresholds::*field;
        double expected;
    };
    // The kind does not change the sign: a "draft_rejected" event adding 0.1 raises the multiplier
    // from its default of 1 to 1.1, just as an applied draft would.
    const Case cases[] = {
        {"raise clamps at the top", event("draft_applied", {{QStringLiteral("cutsPerMinute"), 200}}),
         &LearningThresholds::cutsPerMinute, 120},
        {"lower clamps at the bottom", event("draft_applied", {{QStringLiteral("cutsPerMinute"), -200}}),
         &LearningThresholds::cutsPerMinute, 4},
        {"a rejection counts like an application",
         event("draft_rejected", {{QStringLiteral("pacingTargetMultiplier"), 0.1}}),
         &LearningThresholds::pacingTargetMultiplier, 1.1},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(adapt(LearningThresholds{}, {c.event}).*c.field, c.expected) << c.name;
}

TEST(AdaptiveLearningEngine, ApplyClampsOnlyTheFieldsItNames)
{
    LearningThresholds base;
    base.exposureBoostMax = 15;
    base.cutsPerMinute = 500;
    EXPECT_EQ(apply({}, base), base);
    // Adding 0 still clamps a field that is named: 15 comes down to its limit of 12, while
    // cutsPerMinute keeps its 500.
    const LearningThresholds zero = apply({{QStringLiteral("exposureBoostMax"), 0}}, base);
    EXPECT_DOUBLE_EQ(zero.exposureBoostMax, 12);
    EXPECT_DOUBLE_EQ(zero.cutsPerMinute, 500);
    // Keys that name no numeric field are ignored: the two text fields, a name in the wrong case,
    // and an empty name.
    for (const char* key : {"preferredTransition", "captionStyle", "cutsperminute", ""})
        EXPECT_EQ(apply({{QString::fromLatin1(key), 3}}, base), base) << key;
}

TEST(AdaptiveLearningEngine, NudgeStepsFollowTheOperationTable)
{
    struct Case {
        const char* name;
        bool accepted;
        NudgeOperation operation;
        double LearningThresholds::*field;
        double delta;
    };
    // The step scale passed to nudge(). The expected changes are written as multiples of it where
    // that shows the rule, so silence's 0.2 is 5 * m and the title card's 0.006 is 0.15 * m.
    const double m = 0.04;
    // One operation may move several fields, and each row checks one of them. The number beside
    // the kind can pick the direction (title card, colour), scale the step (hook, pacing, b-roll)
    // or be ignored (speech duck). The hook rows fit payload / 30 held between 0.5 and 2: 10 gives
    // 0.5, 45 gives 1.5 and 90 gives 2, so the last change is -5 * 0.04 * 2 = -0.4.
    const Case cases[] = {
        {"silence accepted", true, {Kind::silence, -40}, &LearningThresholds::silenceDBThreshold, 0.2},
        {"silence rejected", false, {Kind::silence, -40}, &LearningThresholds::silenceDBThreshold, -0.2},
        {"title card at 0.5 lowers", true, {Kind::titleCard, 0.5}, &LearningThresholds::titleCardFrequency, -0.006},
        {"title card at 0.6 raises", true, {Kind::titleCard, 0.6}, &LearningThresholds::titleCardFrequency, 0.006},
        {"colour at 0 warms", true, {Kind::colorMatch, 0}, &LearningThresholds::colorWarmthBias, 0.15 * m},
        {"colour below 0 cools", true, {Kind::colorMatch, -0.3}, &LearningThresholds::colorWarmthBias, -0.15 * m},
        {"colour saturates either way", true, {Kind::colorMatch, -0.3}, &LearningThresholds::saturationBoostMax, 2 * m},
        {"short hook halves", true, {Kind::hook, 10}, &LearningThresholds::hookDurationSecs, -5 * m * 0.5},
        {"middle hook scales", true, {Kind::hook, 45}, &LearningThresholds::hookDurationSecs, -5 * m * 1.5},
        {"long hook doubles", true, {Kind::hook, 90}, &LearningThresholds::hookDurationSecs, -5 * m * 2},
        {"hook raises the cut rate", true, {Kind::hook, 90}, &LearningThresholds::cutsPerMinute, 2 * m},
        {"pacing cut rate follows the factor",
         true,
         {Kind::pacing, 1.5},
         &LearningThresholds::cutsPerMinute,
         3 * m * 1.5},
        {"b-roll scales with coverage",
         false,
         {Kind::bRoll, 0.5},
         &LearningThresholds::brollCoverageRatio,
         -0.1 * m * 0.5},
        {"loudness step at -18", true, {Kind::audioCleanup, -18}, &LearningThresholds::loudnessTargetDB, m},
        {"denoise floor", true, {Kind::audioCleanup, -18}, &LearningThresholds::audioDenoiseFloorDB, 2 * m},
        {"speech duck ignores payload", true, {Kind::speechDuck, 99}, &LearningThresholds::speechDuckLevelDB, 2 * m},
        {"speech duck music", true, {Kind::speechDuck, 99}, &LearningThresholds::musicPresenceTarget, 0.05 * m},
        {"highlight confidence", true, {Kind::highlight, -7}, &LearningThresholds::highlightMinConfidence, -0.08 * m},
        {"highlight b-roll", true, {Kind::highlight, -7}, &LearningThresholds::brollCoverageRatio, 0.04 * m},
    };
    const LearningThresholds base;
    for (const Case& c : cases) {
        const LearningThresholds after = nudge(base, c.accepted, c.operation, m);
        // The comparison is on the difference, so the table does not depend on the default values,
        // provided they lie far enough from the limits for a full step. The tolerance covers the
        // rounding left by the subtraction.
        EXPECT_NEAR(after.*c.field - base.*c.field, c.delta, 1e-12) << c.name;
        EXPECT_EQ(after.preferredTransition, base.preferredTransition) << c.name;
        EXPECT_EQ(after.captionStyle, base.captionStyle) << c.name;
    }
    LearningThresholds loud;
    loud.titleCardFrequency = 2.999;
    // With a scale of 1 the step is 0.15, so 2.999 would become 3.149; the result is held at the
    // limit of 3.
    EXPECT_DOUBLE_EQ(nudge(loud, true, {Kind::titleCard, 3}, 1).titleCardFrequency, 3);
}

} // namespace
} // namespace oryn
