#pragma once

#include "Core/Models/CodableValue.h"

#include <QImage>

#include <array>
#include <vector>

namespace oryn {

/// A grade's six hue/sat curves ("hsl_curves") made ready to draw, per pixel:
///
///     x: hue (HSV, 0…1 around the circle), luma (Rec. 709), saturation (HSV) or,
///        for "O vs S", the orange hues 0°…60° (faded in and out with sin², so the
///        range has no edge)
///     y: 0.5 no change; saturation curves scale chroma by 2y, "H vs H" turns the
///        hue by (y − 0.5) × 360° about the grey axis, "H vs L" adds
///        (y − 0.5) × `kLumaReach` to all three channels
///
/// The saturation factors multiply, then the hue turns, then luma moves. Curves
/// are sampled into tables like the tone curves (`ColorCurveTables`); a curve
/// flat within 0.005 of 0.5 draws nothing, so a neutral set leaves every pixel
/// untouched.
struct HueSatCurveTables {
    static constexpr float kLumaReach = 0.5f;

    /// In the stored order: "H vs H", "H vs S", "H vs L", "L vs S", "S vs S", "O vs S".
    std::array<std::vector<float>, 6> tables;
    /// The hue turn of each "H vs H" table level as the rotation's three
    /// coefficients (made by `fromObject`), so no pixel pays for a sine.
    std::vector<std::array<float, 3>> turns;

    bool isIdentity() const;

    static HueSatCurveTables fromObject(const CodableValue& curves);

    /// One pixel's components (0…1) through the curves, unclamped.
    std::array<float, 3> applyPixel(std::array<float, 3> rgb) const;
    /// Draws the curves on a 32-bit picture in place.
    void apply(QImage& picture) const;
};

} // namespace oryn
