#pragma once

#include <QRect>
#include <QSize>

#include <optional>

namespace oryn {

/// Where floating panels go in the room the editor gives them.
///
/// A panel opens fully inside `area` (the host's rectangle as far as it lies on the
/// available part of the window's screen): the first one centred, each next one a
/// step down and right of the last one opened that is still open. A step that would
/// leave the area's bottom starts a new run at its top, a step right of the last
/// one; one that would leave it on the right starts again at the top-left corner.
/// So panels never pile up exactly on one another at an edge. A panel larger than the
/// area keeps its top-left corner (where its title is) in view.
///
/// Pure geometry, so the rule is tested without widgets.
namespace FloatingPanelPlacement {

/// Offset between two panels of the cascade.
inline constexpr int kCascadeStep = 28;
/// Room kept clear along the area's edges (a panel's shadow falls there).
inline constexpr int kEdgeMargin = 12;

/// The box a newly opened panel of `size` takes in `area`; `last` is the box of the
/// last panel opened that is still open.
QRect openAt(QSize size, const QRect& area, const std::optional<QRect>& last);

/// `box` moved the least so that it lies inside `area`; when it is larger than the
/// area along an axis, its top or left edge is put on the area's.
QRect clampInto(const QRect& box, const QRect& area);

/// `area` less the edge margin, unless that leaves no room for `size`.
QRect usableArea(const QRect& area, QSize size);

} // namespace FloatingPanelPlacement

} // namespace oryn
