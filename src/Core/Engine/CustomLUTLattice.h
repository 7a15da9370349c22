#pragma once

#include "Core/Models/Color/LUTChannel.h"
#include "Core/Models/Color/LUTCurvePoint.h"

#include <QList>
#include <QMap>

#include <array>
#include <optional>
#include <vector>

namespace oryn {

class JobContext;

/// What the LUT creator computes a lattice from: four curves and three global
/// adjustments (saturation and contrast in percent, hue in degrees).
struct CustomLUTRecipe {
    int size = 33;
    QMap<LUTChannel, QList<LUTCurvePoint>> curves;
    double saturation = 0;
    double contrast = 0;
    double hue = 0;
    /// The spaces baked in: lattice inputs are read in `inputSpace` and the curves
    /// work on Rec.709 values; the results are written in `outputSpace`.
    QString inputSpace = QStringLiteral("Rec.709");
    QString outputSpace = QStringLiteral("Rec.709");

    bool operator==(const CustomLUTRecipe&) const = default;
};

/// The LUT creator's lattice. For each lattice point (r, g, b) = indices ÷ (n − 1):
/// each channel's curve and then the master curve; contrast about 0.5; saturation
/// about Rec.709 luma; hue rotation through HSL; a final clamp to 0…1.
///
///     curve:  linear between points sorted by input (stable), the end outputs held
///             beyond the ends; no points is the identity
///
/// Pure; any thread.
namespace CustomLUTLattice {

double applyCurve(const QList<LUTCurvePoint>& points, double x);
std::array<double, 3> applyHue(double r, double g, double b, double degrees);
std::array<double, 3> colourAt(const CustomLUTRecipe& recipe, double r, double g, double b);

/// Every lattice point, red fastest then green then blue, three numbers each; none
/// when `context` was cancelled (it also receives the progress) or a colour space is
/// unknown. Rec.709 in and out converts nothing.
std::optional<std::vector<double>> lattice(const CustomLUTRecipe& recipe, JobContext* context = nullptr);

} // namespace CustomLUTLattice

} // namespace oryn
