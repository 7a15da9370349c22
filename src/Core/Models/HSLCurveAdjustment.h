#pragma once

#include "Core/Models/HSLCurvePoint.h"

#include <QList>
#include <QMap>

#include <array>

namespace oryn {

/// The six hue and saturation curves.
enum class HSLCurveType { hueVsHue, hueVsSat, hueVsLuma, lumaVsSat, satVsSat, orangeVsSat };

inline constexpr std::array<HSLCurveType, 6> kAllHSLCurveTypes{HSLCurveType::hueVsHue,  HSLCurveType::hueVsSat,
                                                               HSLCurveType::hueVsLuma, HSLCurveType::lumaVsSat,
                                                               HSLCurveType::satVsSat,  HSLCurveType::orangeVsSat};

/// What the hue and saturation curves editor produces. A curve may be missing.
struct HSLCurveAdjustment {
    QMap<HSLCurveType, QList<HSLCurvePoint>> curves;

    bool operator==(const HSLCurveAdjustment&) const = default;
};

} // namespace oryn
