#pragma once

#include "Core/Models/Timeline/Transform.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <optional>

namespace oryn::osc {

// The on-screen controls' geometry and drag formulas. Overlay coordinates are
// points with y growing downwards; transforms are in project pixels with y up.
// Every formula returns a transform whose numbers are finite: a degenerate frame
// (zero width or height) gives back the snapshot unchanged.

/// The project frame fitted into the overlay by aspect ratio; empty when either size is not positive.
QRectF frameRect(QSizeF overlay, double projectWidth, double projectHeight);

enum class DragRole {
    none,
    position,
    scaleTopLeft,
    scaleTopRight,
    scaleBottomLeft,
    scaleBottomRight,
    scaleTop,
    scaleBottom,
    scaleLeft,
    scaleRight,
    rotate,
};

/// The transform box on screen.
struct TransformBox {
    QPointF centre;
    QSizeF size;
    double angle = 0; ///< radians, positive clockwise on screen
    /// The box around the clip's picture as the renderer places it (the one
    /// placement rule, conform and anchor included), crop and corner pin left out,
    /// so the handles sit on the drawn picture. `source` is the picture's own size;
    /// empty counts as the project's.
    static TransformBox of(const QRectF& frame, const Transform& t, double projectWidth, double projectHeight,
                           QSizeF source = {});
    /// The on-screen centre of a scale handle (offset turned by the angle).
    QPointF handleCentre(DragRole role) const;
    /// Diameter of the rotation ring: hypot(size) + 24.
    double ringDiameter() const;
    /// Whether `p` lies inside the rotated box.
    bool containsInBox(QPointF p) const;
};

inline constexpr double kTransformHandleR = 6;
inline constexpr double kCropEdgeH = 10;
inline constexpr double kDistortHandleR = 7;
/// The eight scale handles, corners first, in drawing order.
QList<DragRole> scaleRoles();
bool isCornerRole(DragRole role);

/// What a press at `p` grabs: a handle, else the box, else the ring, else nothing.
DragRole transformHitTest(const TransformBox& box, QPointF p);

Transform moved(const Transform& s, QPointF delta, const QRectF& frame, double projectWidth, double projectHeight);
Transform rotated(const Transform& s, QPointF start, QPointF current, QPointF centre);
Transform scaled(const Transform& s, DragRole role, QPointF delta, const QRectF& frame);
/// The transform for a drag of `role` from `start` to `current` on snapshot `s`.
Transform transformDrag(const Transform& s, DragRole role, QPointF start, QPointF current, const QRectF& frame,
                        double projectWidth, double projectHeight);

enum class CropSide { none, top, bottom, left, right };
QRectF cropRect(const QRectF& frame, const Transform& t);
QRectF cropEdgeHandle(const QRectF& crop, CropSide side);
/// The edge handle under `p`; the one drawn last wins where they overlap.
CropSide cropHitTest(const QRectF& crop, QPointF p);
Transform cropDrag(const Transform& s, CropSide side, QPointF translation, const QRectF& frame);

enum class CornerID { tl, tr, bl, br };
QPointF cornerViewerPos(CornerID corner, const QRectF& frame, QSizeF canvas, const Transform& t);
std::optional<CornerID> distortHitTest(const QRectF& frame, QSizeF canvas, const Transform& t, QPointF p);
Transform distortDrag(const Transform& s, CornerID corner, QPointF translation);

} // namespace oryn::osc
