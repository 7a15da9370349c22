#pragma once

#include <QList>
#include <QPainterPath>
#include <QSizeF>

namespace oryn {

enum class Edge { top, leading, bottom, trailing };

/// A border along chosen edges only: one filled rectangle of thickness `width` per edge,
/// in list order (a repeated edge adds its rectangle again).
struct EdgeBorder {
    double width = 1;
    QList<Edge> edges;

    /// The path in a shape of size `size`, from the shape's own origin.
    QPainterPath path(const QSizeF& size) const;
};

} // namespace oryn
