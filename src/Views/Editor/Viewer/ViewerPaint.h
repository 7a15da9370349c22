#pragma once

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QString>

class QPainter;

namespace oryn::viewerpaint {

// Small drawing helpers shared by the viewer's painted layers.

/// A text in a padded, rounded box centred at `centre`; returns the box.
QRectF labelBox(QPainter& p, const QString& text, const QFont& font, QPointF centre, const QColor& fg, const QColor& bg,
                double padX = 4, double padY = 2, double radius = 4);
/// The same box placed by its top-left corner.
QRectF labelBoxAt(QPainter& p, const QString& text, const QFont& font, QPointF topLeft, const QColor& fg,
                  const QColor& bg, double padX, double padY, double radius);
/// Size of such a box.
QSizeF labelBoxSize(const QString& text, const QFont& font, double padX, double padY);
/// A soft shadow under a rounded shape: a few widening strokes at falling opacity.
void softShadow(QPainter& p, const QRectF& rect, double radius, const QColor& colour, double blur);
QFont font(double size, int weight = 0, bool mono = false);

} // namespace oryn::viewerpaint
