#pragma once

#include <QtGlobal>

namespace oryn {

/// The counts of a diff. Retimed and relayered clips have no count of their own;
/// the magnitude weighs clip and effect changes against the older snapshot's size.
struct TimelineDiffSummary {
    qint64 clipsAdded = 0;
    qint64 clipsRemoved = 0;
    qint64 clipsMoved = 0;
    qint64 clipsTrimmed = 0;
    qint64 effectsAdded = 0;
    qint64 effectsRemoved = 0;
    qint64 effectsModified = 0;
    /// Newer minus older extent, frames.
    qint64 durationDelta = 0;
    /// 0 when the older extent is below 1.
    double durationDeltaPercent = 0;
    /// 0 to 1.
    double overallChangeMagnitude = 0;
    bool operator==(const TimelineDiffSummary&) const = default;
};

} // namespace oryn
