#pragma once

#include "Core/Models/Timeline/SpeedKeyframe.h"

#include <QList>
#include <QPointF>
#include <QSizeF>

namespace oryn {

/// Where the speed section's velocity graph draws a clip's speed keyframes: time
/// across, velocity up on a base-2 log scale from 1/16 (and holds) near the foot to
/// 32 at the top, with normal speed in the middle.
namespace RetimerGraphGeometry {

/// How a dot is coloured: slower than 0.99, faster than 1.01, or normal.
enum class Pace { slower, normal, faster };

/// 0 at the top of the plot, 1 at its foot: 1 - (log2(max(v, 1/16)) / 5 + 1) / 2 below
/// 32, 0 from 32 up. A velocity that is not a number is drawn as a hold.
double heightFraction(double velocity);
/// The y of the reference line (velocity 1) in a graph `height` high.
double referenceY(double height);
/// The keyframes' points, sorted by offset (equal offsets in their order), on a graph
/// of `size` for a clip of `clipDuration` frames; none when the clip is shorter than a
/// frame or there are no keyframes. Offsets outside the clip map outside the graph.
QList<QPointF> points(const QList<SpeedKeyframe>& keyframes, double clipDuration, QSizeF size);
Pace pace(double velocity);

} // namespace RetimerGraphGeometry

} // namespace oryn
