#pragma once

#include "Core/Models/Color/HSLCurvePoint.h"

#include <QList>
#include <QMap>
#include <QString>

#include <array>
#include <optional>

namespace oryn {

/// The six hue and saturation curves.
enum class HSLCurveType { hueVsHue, hueVsSat, hueVsLuma, lumaVsSat, satVsSat, orangeVsSat };

inline constexpr std::array<HSLCurveType, 6> kAllHSLCurveTypes{HSLCurveType::hueVsHue,  HSLCurveType::hueVsSat,
                                                               HSLCurveType::hueVsLuma, HSLCurveType::lumaVsSat,
                                                               HSLCurveType::satVsSat,  HSLCurveType::orangeVsSat};

/// The curve's short label, also its key in a stored grade ("H vs H", …, "O vs S").
QString hslCurveName(HSLCurveType type);
/// Exactly one of the six labels, else nothing.
std::optional<HSLCurveType> hslCurveFromName(const QString& name);

/// What the hue and saturation curves editor produces. A curve may be missing.
struct HSLCurveAdjustment {
    QMap<HSLCurveType, QList<HSLCurvePoint>> curves;

    /// Every curve flat at 0.5 from x 0 to 1; the two ids are made once per run
    /// and shared by all six curves.
    static const HSLCurveAdjustment& identity();
    /// Whether `type` changes nothing: absent, empty, or every point within 0.005 of 0.5.
    bool isIdentity(HSLCurveType type) const;

    bool operator==(const HSLCurveAdjustment&) const = default;
};

/// The drawn curve through `points` (any order) at `t`: the points sorted by x,
/// then the colour curves' Catmull-Rom blend. Fewer than two points give 0.5.
double hslCatmullRomSample(double t, const QList<HSLCurvePoint>& points);

} // namespace oryn
