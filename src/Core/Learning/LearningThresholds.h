#pragma once

#include "Platform/Foundation/Json.h"

#include <QString>

namespace oryn {

/// The tuning values every AI feature reads: how loud, what counts as silence,
/// how fast to cut, how long the hook, how far a grade may push, how much B-roll
/// and music, which transition and caption placement.
///
/// A plain value: it checks no ranges. Whoever moves a field keeps it in range;
/// a value set directly (a module, an override, a decoded document) is taken as is.
struct LearningThresholds {
    double audioDenoiseFloorDB = -45;
    double loudnessTargetDB = -18;
    double silenceDBThreshold = -40;
    double speechDuckLevelDB = -18;
    double pacingTargetMultiplier = 1;
    double cutsPerMinute = 30;
    double minClipLengthSecs = 0.8;
    double hookDurationSecs = 30;
    double exposureBoostMax = 6;
    double saturationBoostMax = 12;
    double skinToneDampening = 0.5;
    double contrastUnderMotion = 0.7;
    double colorWarmthBias = 0;
    double brollCoverageRatio = 0.35;
    double titleCardFrequency = 0.5;
    double musicPresenceTarget = 0.6;
    double highlightMinConfidence = 0.6;
    /// Transition type id: "cut", "crossfade", "flash", ...
    QString preferredTransition = QStringLiteral("cut");
    /// Caption placement: "lower-third", "center", "top".
    QString captionStyle = QStringLiteral("lower-third");

    bool operator==(const LearningThresholds&) const = default;
};

size_t qHash(const LearningThresholds& thresholds, size_t seed = 0);

/// Every field under its own name, in declaration order.
Json toJson(const LearningThresholds& thresholds);
/// All nineteen keys are required (no defaults are filled in); unknown keys are ignored.
JsonStatus fromJson(const Json& j, LearningThresholds& out);

} // namespace oryn
