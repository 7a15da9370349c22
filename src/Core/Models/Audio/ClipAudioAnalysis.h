#pragma once

#include <QString>

#include <optional>

namespace oryn {

/// One clip's measured audio and the clean-up the audio inspector is offered.
/// Levels are dBFS with -96 for silence. Lives in memory only.
struct ClipAudioAnalysis {
    double rmsDb = -96;
    double peakDb = -96;
    double noiseFloorDb = -96;
    /// peakDb - noiseFloorDb, never below 0.
    double dynamicRange = 0;
    /// Share of adjacent sample pairs whose signs differ, 0…1.
    double zcrRatio = 0;
    std::optional<double> estimatedBPM;
    /// A short verdict ("Clean dialogue"); may be empty.
    QString label;
    double recNoiseRemoval = 0;
    double recHumRemoval = 0;
    bool recLoudness = false;
    double recEQLow = 0;
    double recEQLowMid = 0;
    double recEQMid = 0;
    double recEQHighMid = 0;
    double recEQHigh = 0;

    /// Doubles compare numerically; the tempo is equal when both are absent or both equal.
    bool operator==(const ClipAudioAnalysis&) const = default;
};

} // namespace oryn
