#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace oryn {

/// What the cleanup analysis measured in a file.
struct CleanupFindings {
    int sampleRate = 0;
    int channels = 0;
    qint64 frames = 0;
    std::optional<double> humHz; ///< 50 or 60 when found
    double hum50DB = 0.0; ///< how far the 50 Hz lines stand above their neighbours
    double hum60DB = 0.0;
    int clicks = 0;
    QList<int> clippedChannels; ///< 1-based, channels with runs of ≥ 3 samples at ≥ 0.999
    qint64 clippedRuns = 0;
    double noiseFloorDB = -120.0; ///< 10th percentile of 50 ms levels (CleanupAnalysis)

    bool operator==(const CleanupFindings&) const = default;
    /// "Found: 3 clicks · clipping in channel 2 · hum 50 Hz · noise floor -62 dBFS"
    QString summary() const;
};

} // namespace oryn
