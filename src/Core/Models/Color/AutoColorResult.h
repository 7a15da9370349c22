#pragma once

#include <QString>

namespace oryn {

/// A proposed one-shot correction of a clip: an exposure change in EV, a white
/// balance change in kelvin (the look's white point minus the frame's estimate), a
/// green/magenta offset (positive when green dominates), contrast and saturation
/// changes, the shadow lift and highlight roll-off that go with the exposure, a
/// suggested noise reduction, the confidence of the measurement (0…0.95) and the
/// scene class ("balanced", "high-key", "low-key", "flat-contrast").
struct AutoColorResult {
    double exposureShift = 0;
    double temperatureShift = 0;
    double tintShift = 0;
    double contrastBoost = 0;
    double saturationBoost = 0;
    double shadowLift = 0;
    double highlightRoll = 0;
    double noiseReduction = 0;
    double confidence = 0;
    QString sceneType = QStringLiteral("balanced");
    bool operator==(const AutoColorResult&) const = default;
};

} // namespace oryn
