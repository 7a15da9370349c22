#pragma once

#include <QColor>
#include <QImage>
#include <QPolygonF>
#include <QString>
#include <QStringList>

namespace oryn {

/// The pictures of every built-in transition type: pure functions of the outgoing
/// picture `a`, the incoming picture `b`, the progress p (0…1) and the type's
/// parameters. At p = 0 a kernel gives `a` and at p = 1 `b`, exactly; between
/// them the work per frame is bounded by the frame's size. Any thread.
namespace TransitionKernels {

struct MixOptions {
    QColor colour; ///< the colour a "dip_color" passes through
};

/// Every type drawn here (the catalogue's ids and the older "dissolve", "slide",
/// "zoom", "spin_in" and "spin_out").
QStringList types();
bool draws(const QString& type);
/// The picture of `type` at `progress` (clamped; NaN counts as 0), the size of
/// `a`. An unknown type cuts at the middle.
QImage draw(const QString& type, const QImage& a, const QImage& b, double progress, const MixOptions& options = {});

/// The angle, in degrees, toward which a directional wipe moves (0 to the right,
/// 90 down, y growing downward); NaN for a type that is no straight wipe.
double wipeAngle(const QString& type);
/// How far along a straight wipe of `angle` at p the edge lies, as the weight of
/// the incoming picture at the pixel (x, y) of a frame of `size`: 1 covered, 0 not,
/// one pixel of soft edge.
float wipeWeight(double angle, double progress, QSizeF size, double x, double y);
/// The part of a frame of `size` a straight wipe of `angle` has covered at p, as
/// a polygon (empty at p = 0): what thumbnails fill with the incoming colour.
QPolygonF wipeRegion(double angle, double progress, QSizeF size);

} // namespace TransitionKernels

} // namespace oryn
