#pragma once

#include <QList>

namespace oryn {

/// The waveform trimmer's loaded envelope and current trim, in seconds of the file.
struct WaveformTrimmerData {
    QList<float> samples;
    /// What the full width stands for; at least 0.1.
    double durationSeconds = 0.1;
    double inPoint = 0;
    double outPoint = 0;
    bool operator==(const WaveformTrimmerData&) const = default;
};

} // namespace oryn
