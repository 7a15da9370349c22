#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>

class QPainter;

namespace oryn {

/// Drawing helpers shared by the browser's tiles, rows and panel.
namespace BrowserPainting {

/// A stable hash of a name for the waveform placeholders.
qint64 nameHash(const QString& name);
/// The tile's 40-bar placeholder of an audio asset without frames.
void tileWaveform(QPainter& p, const QRectF& area, const QString& name);
/// The list row's 14-bar placeholder.
void rowWaveform(QPainter& p, const QRectF& area, const QString& name);
/// Text in a rounded (or capsule, radius < 0) pill with margins; returns its rect.
QRectF pill(QPainter& p, QPointF origin, const QString& text, const QFont& font, const QColor& fg, const QColor& bg,
            double hMargin, double vMargin, double radius);
/// Width of `text` in `font`.
double textWidth(const QFont& font, const QString& text);

} // namespace BrowserPainting

} // namespace oryn
