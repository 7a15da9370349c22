#pragma once

#include <QString>

#include <optional>

namespace oryn {

/// What one measurement of a sync pass found for the candidate at `index`.
struct McSyncMeasurement {
    qsizetype index = 0;
    /// The candidate measured, so a result never lands on another one.
    QString candidateID;
    /// Seconds the candidate's recording began after the reference's; none when
    /// the sound did not match or could not be read.
    std::optional<double> offsetSeconds;
    double confidence = 0;
    QString failure;
};

} // namespace oryn
