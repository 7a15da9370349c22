/*
 * Declares stateless helpers that take geometry, colours and padding from the caller and draw
 * straight onto the painter passed in.
 */
#pragma once

// Small drawing helpers shared by the timeline canvas's painters.

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QRectF>

#include <initializer_list>

class QPainter;
class QString;

namespace oryn::TimelineCanvasDrawing {

QColor alpha(const QColor& c, double opacity);
QFont uiFont(double size, QFont::Weight weight, bool mono = false);
void fill(QPainter& p, const QRectF& r, const QColor& c);
void line(QPainter& p, QPointF a, QPointF b, const QColor& c, double width, Qt::PenStyle style = Qt::SolidLine);
void polygon(QPainter& p, std::initializer_list<QPointF> pts, const QColor& c);
void diamond(QPainter& p, QPointF c, double half, const QColor& color);
void pill(QPainter& p, const QRectF& r, const QColor& bg, double radius);
// Returns the background rectangle, which is the measured text plus the padding on both sides, so
// a caller can place something next to it.
QRectF label(QPainter& p, const QString& text, QPointF centre, const QFont& font, const QColor& fg, const QColor& bg,
             double padX, double padY, double radius);

} // namespace oryn::TimelineCanvasDrawing
