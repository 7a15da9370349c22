#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>

class QPainter;

namespace oryn {

/// Drawing helpers the painted result and suggestion rows share.
namespace RowPainting {

/// A rounded rectangle filled with `color`.
void fillRounded(QPainter& painter, const QRectF& rect, const QColor& color, double radius);
/// `text` as plain text in at most `lines` lines of `rect`'s width, the last one
/// elided; returns the height used.
double textLines(QPainter& painter, const QRectF& rect, const QString& text, const QFont& font, const QColor& color,
                 int lines, Qt::Alignment alignment = Qt::AlignLeft);
/// The width `text` takes in `font`.
double width(const QString& text, const QFont& font);
/// A pill badge: `text` in `color` on `color` at 12 % opacity; returns its rect.
QRectF badge(QPainter& painter, const QPointF& topLeft, const QString& text, const QFont& font, const QColor& color);

/// The relevance ring: a track in the lifted colour and an arc of `score` of a turn
/// from the top, clockwise, with the score as a whole number in the centre.
void ring(QPainter& painter, const QRectF& rect, double score, const QColor& color);

} // namespace RowPainting

} // namespace oryn
