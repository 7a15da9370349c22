#pragma once

#include <QString>

namespace oryn {

/// One detected breath, in frames of the asset's frame rate from the file's start.
struct BreathDetectionResult {
    QString id;
    qint64 startFrame = 0;
    qint64 durationFrames = 1;
    double confidence = 0.5; ///< 0.5 … 1: how central its level lies in the breath band
    QString timecodeString; ///< "m:ss"
    bool isEnabled = true;
};

} // namespace oryn
