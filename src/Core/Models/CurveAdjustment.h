#pragma once

#include "Core/Models/CurvePoint.h"

#include <QList>
#include <QMap>

#include <array>

namespace oryn {

/// The four colour curves.
enum class CurveChannel { luma, red, green, blue };

inline constexpr std::array<CurveChannel, 4> kAllCurveChannels{CurveChannel::luma, CurveChannel::red,
                                                               CurveChannel::green, CurveChannel::blue};

/// What the colour curves editor produces. A channel may be missing from the map.
struct CurveAdjustment {
    QMap<CurveChannel, QList<CurvePoint>> curves;

    bool operator==(const CurveAdjustment&) const = default;
};

} // namespace oryn
