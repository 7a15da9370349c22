/*
 * Small drawing helpers for the viewer: fonts by numeric weight, text in rounded boxes, and a
 * shadow built from outlines. labelBox() centres a box by measuring it first and then leaves the
 * drawing to labelBoxAt(), so both use the same size.
 */
#include "Views/Editor/Viewer/ViewerPaint.h"

#include "Core/Style/ORYNType.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace oryn::viewerpaint {

QFont font(double size, int weight, bool mono)
{
    // Weights round down to the nearest step: 650 gives semibold, and anything below 500 gives
    // regular.
    const ORYNFontWeight w = weight >= 700 ? ORYNFontWeight::bold
        : weight >= 600                    ? ORYNFontWeight::semibold
        : weight >= 500                    ? ORYNFontWeight::medium
                                           : ORYNFontWeight::regular;
    return ORYNType::systemFont(size, w, mono);
}

QSizeF labelBoxSize(const QString& text, const QFont& f, double padX, double padY)
{
    const QFontMetricsF m(f);
    return QSizeF(m.horizontalAdvance(text) + 2 * padX, m.height() + 2 * padY);
}

QRectF labelBoxAt(QPainter& p, const QString& text, const QFont& f, QPointF topLeft, const QColor& fg, const QColor& bg,
                  double padX, double padY, double radius)
{
    const QRectF box(topLeft, labelBoxSize(text, f, padX, padY));
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(bg);
    p.drawRoundedRect(box, radius, radius);
    p.setFont(f);
    p.setPen(fg);
    p.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, text);
    p.restore();
    return box;
}

QRectF labelBox(QPainter& p, const QString& text, const QFont& f, QPointF centre, const QColor& fg, const QColor& bg,
                double padX, double padY, double radius)
{
    const QSizeF size = labelBoxSize(text, f, padX, padY);
    return labelBoxAt(p, text, f, centre - QPointF(size.width() / 2, size.height() / 2), fg, bg, padX, padY, radius);
}

void softShadow(QPainter& p, const QRectF& rect, double radius, const QColor& colour, double blur)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::NoBrush);
    // The blur is cut to whole rings, at least one: 1.5 draws a single ring.
    const int steps = std::max(1, static_cast<int>(blur));
    for (int i = 1; i <= steps; ++i) {
        QColor c = colour;
        // Rings fade outwards. With blur 4 and alpha 0.4 the first gets 0.4 * 0.8 / 4 * 2 = 0.16
        // and the fourth 0.04.
        c.setAlphaF(colour.alphaF() * (1.0 - double(i) / (steps + 1)) / steps * 2);
        p.setPen(QPen(c, 1));
        // Only rings around the rectangle are drawn, so callers paint the shape itself.
        p.drawRoundedRect(rect.adjusted(-i, -i, i, i), radius + i, radius + i);
    }
    p.restore();
}

} // namespace oryn::viewerpaint
