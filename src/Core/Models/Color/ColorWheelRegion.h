#pragma once

#include <QString>

namespace oryn {

/// One colour wheel's values: a hue (degrees, 0 up to 360, the handle's direction
/// from the centre), a saturation (0…1, its distance as a fraction of the radius)
/// and a brightness offset (−1…1).
struct ColorWheelRegion {
    QString id; ///< "shadows", "midtones" or "highlights"
    QString label; ///< "Shadows", "Midtones" or "Highlights"
    double hue = 0;
    double saturation = 0;
    double brightness = 0;

    /// The brightness row's caption: "Lift", "Γ", "Gain", else "Brt".
    QString brightnessLabel() const;
    /// "H:%.0f° S:%.0f%%".
    QString readout() const;

    bool operator==(const ColorWheelRegion&) const = default;
};

} // namespace oryn
