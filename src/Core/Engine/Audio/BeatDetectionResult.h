#pragma once

#include <QList>

namespace oryn {

/// Tempo and beats of a file.
struct BeatDetectionResult {
    double bpm = 0; ///< 60…200; 0 when nothing was detected
    QList<qint64> beatFrames; ///< beat positions in frames of the asked frame rate, ascending
    double confidence = 0; ///< 0…1: periodicity at the chosen tempo against the whole onset energy

    static BeatDetectionResult empty() { return {}; }

    bool operator==(const BeatDetectionResult&) const = default;
};

} // namespace oryn
