#pragma once

#include "Core/Learning/LearningModule.h"

#include <QList>
#include <QMap>
#include <QString>

namespace oryn {

/// The kind of AI operation a nudge stands for. Most carry the caller's current
/// value of the threshold the step is scaled or steered by.
struct NudgeOperation {
    enum class Kind { silence, pacing, colorMatch, bRoll, audioCleanup, titleCard, hook, speechDuck, highlight };

    Kind kind = Kind::silence;
    /// The current threshold value; not read for `speechDuck` and `highlight`.
    double payload = 0;

    bool operator==(const NudgeOperation&) const = default;
};

/// Turns evidence into thresholds. Pure functions: no storage, no failure. Every
/// change goes through one clamping step, the only place threshold ranges are
/// enforced; a field no delta names comes back exactly as it went in, and the two
/// text fields never change.
namespace AdaptiveLearningEngine {

/// The base moved by the mean adjustment of each field over the events that adjust
/// it (an event's kind is not read). No adjusting event: the base, unclamped.
LearningThresholds adapt(const LearningThresholds& base, const QList<LearningModule::SeedEvent>& events);

/// The base moved one step towards (accepted) or away from (rejected) what the user
/// just decided; `magnitude` scales every step.
LearningThresholds nudge(const LearningThresholds& base, bool accepted, const NudgeOperation& operation,
                         double magnitude);

/// Adds each delta to its numeric field and clamps that field to its range; other
/// keys are ignored and fields without a delta are left alone.
LearningThresholds apply(const QMap<QString, double>& deltas, const LearningThresholds& base);

} // namespace AdaptiveLearningEngine

} // namespace oryn
