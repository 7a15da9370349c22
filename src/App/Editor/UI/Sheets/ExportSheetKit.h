#pragma once

#include <QColor>

class QWidget;
class QFrame;

/// Small pieces the export sheets share: their surface, dividers and the
/// platform's standard status colours.
namespace oryn::exportsheet {

/// The platform's standard red, green, orange and blue.
QColor systemRed();
QColor systemGreen();
QColor systemOrange();
QColor systemBlue();
/// An opaque grey whose red, green and blue are all `level` (0 to 1).
QColor grey(double level);

/// Paints a sheet's rounded panel surface with a subtle border.
void paintSheetSurface(QWidget& sheet);
/// A one-pixel horizontal line in `color`.
QFrame* divider(const QColor& color, QWidget* parent);

} // namespace oryn::exportsheet
