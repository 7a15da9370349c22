#pragma once

#include "Core/Models/Color/CurveAdjustment.h"

#include <QPointF>
#include <QUuid>

#include <optional>

namespace oryn {

/// The colour curves editor's pointer rules, kept out of the widget so they are
/// tested without one. It holds only the editor's own state (the channel shown,
/// the dragged and the hovered point); the adjustment is the host's and every edit
/// rewrites one channel of it in place.
///
/// The canvas is a square of side `side` with y growing downwards: a point (x, y)
/// sits at (side·x, side − side·y). The first and last stored points are the
/// curve's ends: they move only up and down, and new points go in between.
///
/// A channel the adjustment holds no points for shows the identity pair, and the
/// first edit stores that pair before it changes it, so a curve never loses its ends.
class ColorCurvesEditorState {
public:
    static constexpr double kCanvasSize = 200;
    static constexpr double kHitRadius = 10;

    ColorCurvesEditorState();

    CurveChannel activeChannel = CurveChannel::luma;
    std::optional<QUuid> draggingID;
    std::optional<QUuid> hoveredID;

    /// The active channel's points in stored order (the identity pair when it has none).
    QList<CurvePoint> currentPoints(const CurveAdjustment& adjustment) const;
    /// Where `point` is drawn on a canvas of `side`.
    static QPointF position(const CurvePoint& point, double side);
    /// The point drawn nearest `at`, no farther than `radius`; the earlier stored one on a tie.
    std::optional<QUuid> nearestPoint(const CurveAdjustment& adjustment, QPointF at, double side,
                                      double radius = kHitRadius) const;
    /// One step of a drag at `at` (the press is the first): moves the dragged point,
    /// else the one under the pointer, else adds a point there and drags it.
    void drag(CurveAdjustment& adjustment, QPointF at, double side);
    void endDrag() { draggingID.reset(); }
    /// The pointer moved to `at` over the canvas, or left it (nothing).
    void hover(const CurveAdjustment& adjustment, std::optional<QPointF> at, double side);
    /// The active channel back to its two end points, with new ids.
    void resetChannel(CurveAdjustment& adjustment) const;

private:
    void movePoint(CurveAdjustment& adjustment, const QUuid& id, QPointF at, double side) const;
    /// Stands in for a channel without points until the first edit stores it.
    QList<CurvePoint> m_placeholder;
};

} // namespace oryn
