#pragma once

namespace oryn {

/// The inputs of the grade stages, already scaled: white balance as linear-light
/// gains per channel, exposure in EV stops,
/// contrast and saturation as factors around 1, brightness as an offset around 0,
/// highlight amount 0…1 (1 leaves highlights alone), shadow amount 0…1 (0 leaves
/// shadows alone) and a hue rotation in radians.
///
/// Each stage has its own switch so that a stage whose user values are all zero
/// is skipped even when its inputs would not be neutral (a grade that only pulls
/// highlights still passes a shadow amount of 0.5 to its stage).
struct GradeSettings {
    bool whiteBalanceEnabled = false;
    double redGain = 1.0;
    double greenGain = 1.0;
    double blueGain = 1.0;

    bool exposureEnabled = false;
    double exposureEV = 0.0;

    bool colorControlsEnabled = false;
    double contrast = 1.0;
    double brightness = 0.0;
    double saturation = 1.0;

    bool highlightShadowEnabled = false;
    double highlightAmount = 1.0;
    double shadowAmount = 0.0;

    bool hueEnabled = false;
    double hueAngle = 0.0;

    /// No stage runs: the picture passes through untouched.
    bool isIdentity() const
    {
        return !whiteBalanceEnabled && !exposureEnabled && !colorControlsEnabled && !highlightShadowEnabled
            && !hueEnabled;
    }

    bool operator==(const GradeSettings&) const = default;
};

} // namespace oryn
