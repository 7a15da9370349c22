#pragma once

#include "Core/Engine/Analysis/PacingTarget.h"

#include <QList>
#include <QString>

namespace oryn {

/// How long a timeline's clips stay on screen, in seconds, and what to do about it:
/// clips much longer than the average (at most 10) and dialogue clips to hold (at
/// most 5), each in the order given.
struct PacingAnalysis {
    double averageDurationSeconds = 0;
    /// Population standard deviation of the lengths.
    double standardDeviation = 0;
    PacingTarget recommendedTarget = PacingTarget::moderate;
    QList<QString> tightCandidateClipIDs;
    QList<QString> holdCandidateClipIDs;

    /// "Erratic" when the spread passes 0.6 × the average, else "Snappy",
    /// "Moderate", "Deliberate" or "Slow" by the average (bands 2, 4 and 8 s).
    QString rating() const;

    bool operator==(const PacingAnalysis&) const = default;
};

} // namespace oryn
