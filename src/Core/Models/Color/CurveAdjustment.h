#pragma once

#include "Core/Models/Color/CurvePoint.h"

#include <QList>
#include <QMap>
#include <QString>

#include <array>
#include <optional>

namespace oryn {

/// The four colour curves.
enum class CurveChannel { luma, red, green, blue };

inline constexpr std::array<CurveChannel, 4> kAllCurveChannels{CurveChannel::luma, CurveChannel::red,
                                                               CurveChannel::green, CurveChannel::blue};

/// The channel's name, also its label and its key in a stored grade: "Luma", "R", "G", "B".
QString curveChannelName(CurveChannel channel);
/// Exactly one of the four names (case counts), else nothing.
std::optional<CurveChannel> curveChannelFromName(const QString& name);

/// What the colour curves editor produces. A channel may be missing from the map.
struct CurveAdjustment {
    QMap<CurveChannel, QList<CurvePoint>> curves;

    /// Every channel the straight pair (0, 0), (1, 1). The ids are made once per
    /// run, so every copy of the identity compares equal to every other.
    static const CurveAdjustment& identity();

    bool operator==(const CurveAdjustment&) const = default;
};

/// The drawn tone curve through `points` (sorted by x) at input level `t`: uniform
/// Catmull-Rom over the y values, the end points standing in for missing
/// neighbours, flat beyond the ends (those values as stored), otherwise clamped
/// to 0…1. Fewer than two points give the identity line.
double catmullRomSample(double t, const QList<CurvePoint>& points);

} // namespace oryn
