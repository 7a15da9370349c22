/*
 * Turns the chosen edges into one path of bands that start at the shape's origin.
 */
#include "Core/Style/EdgeBorder.h"

namespace oryn {

QPainterPath EdgeBorder::path(const QSizeF& size) const
{
    const double w = width;
    const double W = size.width();
    const double H = size.height();
    QPainterPath p;
    for (Edge e : edges) {
        switch (e) {
        case Edge::top: p.addRect(QRectF(0, 0, W, w)); break;
        case Edge::leading: p.addRect(QRectF(0, 0, w, H)); break;
        // Far edges are measured back from the size: height 40 and width 2 give y 38.
        case Edge::bottom: p.addRect(QRectF(0, H - w, W, w)); break;
        case Edge::trailing: p.addRect(QRectF(W - w, 0, w, H)); break;
        }
    }
    return p;
}

} // namespace oryn
