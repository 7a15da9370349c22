/*
 * Shifts learning thresholds by named deltas and keeps each moved value inside its field's range.
 * adapt() averages the adjustments of many events, while nudge() turns one accepted or rejected
 * operation into deltas. Both hand a map of names to apply(), which does the adding and clamping.
 * No state is kept between calls: each works from the base it is given and returns a new set.
 */
#include "Core/Learning/AdaptiveLearningEngine.h"

#include <algorithm>
#include <cmath>

namespace oryn::AdaptiveLearningEngine {

namespace {

// Ties a delta's text key to the member it moves and to the inclusive bounds of the result.
struct Field {
    const char* name;
    double LearningThresholds::*member;
    double lower;
    double upper;
};

// The names must match the strings nudge() inserts: a key that equals no row is dropped silently.
constexpr Field kFields[] = {
    {"audioDenoiseFloorDB", &LearningThresholds::audioDenoiseFloorDB, -60, -20},
    {"loudnessTargetDB", &LearningThresholds::loudnessTargetDB, -24, -9},
    {"silenceDBThreshold", &LearningThresholds::silenceDBThreshold, -60, -20},
    {"speechDuckLevelDB", &LearningThresholds::speechDuckLevelDB, -30, -6},
    {"pacingTargetMultiplier", &LearningThresholds::pacingTargetMultiplier, 0.4, 2},
    {"cutsPerMinute", &LearningThresholds::cutsPerMinute, 4, 120},
    {"minClipLengthSecs", &LearningThresholds::minClipLengthSecs, 0.1, 5},
    {"hookDurationSecs", &LearningThresholds::hookDurationSecs, 3, 120},
    {"exposureBoostMax", &LearningThresholds::exposureBoostMax, 0, 12},
    {"saturationBoostMax", &LearningThresholds::saturationBoostMax, 0, 20},
    {"skinToneDampening", &LearningThresholds::skinToneDampening, 0, 1},
    {"contrastUnderMotion", &LearningThresholds::contrastUnderMotion, 0.3, 1},
    {"colorWarmthBias", &LearningThresholds::colorWarmthBias, -1, 1},
    {"brollCoverageRatio", &LearningThresholds::brollCoverageRatio, 0, 0.9},
    {"titleCardFrequency", &LearningThresholds::titleCardFrequency, 0, 3},
    {"musicPresenceTarget", &LearningThresholds::musicPresenceTarget, 0, 1},
    {"highlightMinConfidence", &LearningThresholds::highlightMinConfidence, 0.3, 0.95},
};

} // namespace

LearningThresholds apply(const QMap<QString, double>& deltas, const LearningThresholds& base)
{
    // Fields that no delta names are copied unclamped, so an out-of-range base value stays until a
    // delta, even zero, touches it.
    LearningThresholds result = base;
    for (auto it = deltas.cbegin(); it != deltas.cend(); ++it) {
        for (const Field& field : kFields) {
            if (it.key() != QLatin1String(field.name))
                continue;
            // With a base cutsPerMinute of 118, a delta of 3 gives 121, which is clamped to 120.
            const double moved = base.*field.member + it.value();
            // A NaN delta (a hand-edited module) must not enter the thresholds.
            result.*field.member = std::isnan(moved) ? base.*field.member : std::clamp(moved, field.lower, field.upper);
        }
    }
    return result;
}

LearningThresholds adapt(const LearningThresholds& base, const QList<LearningModule::SeedEvent>& events)
{
    // Each field is averaged over the adjustments that name it, not over all events: 2 and 4 from
    // two of five events give 3. Both maps gain their keys together, so no count is zero in the
    // division.
    QMap<QString, double> sums;
    QMap<QString, int> counts;
    for (const LearningModule::SeedEvent& event : events) {
        for (auto it = event.thresholdAdjustments.cbegin(); it != event.thresholdAdjustments.cend(); ++it) {
            sums[it.key()] += it.value();
            counts[it.key()] += 1;
        }
    }
    if (sums.isEmpty())
        return base;
    QMap<QString, double> means;
    for (auto it = sums.cbegin(); it != sums.cend(); ++it)
        means.insert(it.key(), it.value() / counts.value(it.key()));
    return apply(means, base);
}

LearningThresholds nudge(const LearningThresholds& base, bool accepted, const NudgeOperation& operation,
                         double magnitude)
{
    // Every delta below is a multiple of step, so a rejection moves the same fields the opposite
    // way.
    const double step = accepted ? magnitude : -magnitude;
    const double p = operation.payload;
    QMap<QString, double> deltas;
    using Kind = NudgeOperation::Kind;
    switch (operation.kind) {
    // A payload of -40 and a step of 1 add 5; -20 adds 2.5.
    case Kind::silence: deltas.insert(QStringLiteral("silenceDBThreshold"), (p / -40.0) * 5.0 * step); break;
    case Kind::pacing:
        deltas.insert(QStringLiteral("pacingTargetMultiplier"), 0.1 * step);
        deltas.insert(QStringLiteral("cutsPerMinute"), 3.0 * step * p);
        break;
    case Kind::colorMatch:
        // Only the sign of the payload matters here, and zero counts as positive.
        deltas.insert(QStringLiteral("colorWarmthBias"), 0.15 * step * (p < 0 ? -1.0 : 1.0));
        deltas.insert(QStringLiteral("saturationBoostMax"), 2.0 * step);
        break;
    case Kind::bRoll: deltas.insert(QStringLiteral("brollCoverageRatio"), 0.1 * step * p); break;
    case Kind::audioCleanup:
        deltas.insert(QStringLiteral("loudnessTargetDB"), (p / -18.0) * step);
        deltas.insert(QStringLiteral("audioDenoiseFloorDB"), 2.0 * step);
        break;
    // A payload of exactly 0.5 takes the negative branch.
    case Kind::titleCard: deltas.insert(QStringLiteral("titleCardFrequency"), (p > 0.5 ? 0.15 : -0.15) * step); break;
    case Kind::hook: {
        const double q = p / 30.0;
        // Holds the factor between 0.5 and 2: with a step of 1, a payload of 45 shortens the hook
        // by 7.5, and 60 or more by 10.
        const double factor = q >= 2.0 ? 2.0 : std::max(q, 0.5);
        deltas.insert(QStringLiteral("hookDurationSecs"), -5.0 * step * factor);
        deltas.insert(QStringLiteral("cutsPerMinute"), 2.0 * step);
        break;
    }
    case Kind::speechDuck:
        deltas.insert(QStringLiteral("speechDuckLevelDB"), 2.0 * step);
        deltas.insert(QStringLiteral("musicPresenceTarget"), 0.05 * step);
        break;
    case Kind::highlight:
        // Acceptance lowers the confidence bound, so the sign is opposite to that of the coverage
        // delta.
        deltas.insert(QStringLiteral("highlightMinConfidence"), -0.08 * step);
        deltas.insert(QStringLiteral("brollCoverageRatio"), 0.04 * step);
        break;
    }
    return apply(deltas, base);
}

} // namespace oryn::AdaptiveLearningEngine
