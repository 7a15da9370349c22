/*
 * Wraps the QPainter calls that fill, stroke and label shapes, so callers pass plain geometry and
 * colours. diamond draws through polygon, and label measures its text, draws the background
 * through pill and then the text on it. Apart from fill, the shape helpers leave the pen, brush or
 * font they set on the painter, with no save or restore.
 */
#include "Views/Editor/Timeline/TimelineCanvasDrawing.h"

#include "Core/Style/ZODColor.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QPen>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace oryn::TimelineCanvasDrawing {

QColor alpha(const QColor& c, double opacity)
{
    return ZODColor::withOpacity(c, opacity);
}

QFont uiFont(double size, QFont::Weight weight, bool mono)
{
    QFont f = mono ? QFontDatabase::systemFont(QFontDatabase::FixedFont) : QFont();
    // Halves round away from zero, so 7.5 gives 8 pixels; 0.3 gives 0, raised to 1 because Qt
    // refuses pixel sizes of zero or less.
    f.setPixelSize(std::max(1, int(std::lround(size))));
    f.setWeight(weight);
    return f;
}

void fill(QPainter& p, const QRectF& r, const QColor& c)
{
    p.fillRect(r, c);
}

void line(QPainter& p, QPointF a, QPointF b, const QColor& c, double width, Qt::PenStyle style)
{
    QPen pen(c, width, style);
    // A flat cap ends the stroke exactly at a and b; Qt's default square cap would add half the
    // pen width at each end.
    pen.setCapStyle(Qt::FlatCap);
    p.setPen(pen);
    p.drawLine(a, b);
}

void polygon(QPainter& p, std::initializer_list<QPointF> pts, const QColor& c)
{
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPolygon(QPolygonF(QList<QPointF>(pts)));
}

void diamond(QPainter& p, QPointF c, double half, const QColor& color)
{
    polygon(p, {{c.x(), c.y() - half}, {c.x() + half, c.y()}, {c.x(), c.y() + half}, {c.x() - half, c.y()}}, color);
}

void pill(QPainter& p, const QRectF& r, const QColor& bg, double radius)
{
    p.setPen(Qt::NoPen);
    p.setBrush(bg);
    p.drawRoundedRect(r, radius, radius);
}

QRectF label(QPainter& p, const QString& text, QPointF centre, const QFont& font, const QColor& fg, const QColor& bg,
             double padX, double padY, double radius)
{
    const QFontMetricsF fm(font);
    const QSizeF size(fm.horizontalAdvance(text) + 2 * padX, fm.height() + 2 * padY);
    const QRectF r(centre.x() - size.width() / 2, centre.y() - size.height() / 2, size.width(), size.height());
    pill(p, r, bg, radius);
    p.setFont(font);
    p.setPen(fg);
    p.drawText(r, Qt::AlignCenter, text);
    return r;
}

} // namespace oryn::TimelineCanvasDrawing
