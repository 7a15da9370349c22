#pragma once

#include <QColor>
#include <QString>

class QLabel;
class QPushButton;
class QWidget;

namespace oryn {

/// The few looks the creator style library's views share: symbols as labels and
/// flat rounded buttons with a symbol before their text.
namespace StyleLibraryKit {

/// A label showing `symbol` at `size` points in `color`, drawn sharp at 2×.
QLabel* symbolLabel(const QString& symbol, double size, const QColor& color, QWidget* parent);
/// A flat rounded button: `symbol` (may be empty) then `text`, on `fill` with an
/// optional outline; disabled it reads in the disabled text colour.
QPushButton* pillButton(const QString& text, const QString& symbol, double size, const QColor& foreground,
                        const QColor& fill, QWidget* parent, const QColor& outline = Qt::transparent, int hPad = 12,
                        int vPad = 8);
/// Changes a pill button's text, symbol and colours in place.
void setPillLook(QPushButton* button, const QString& text, const QString& symbol, double size, const QColor& foreground,
                 const QColor& fill, const QColor& outline = Qt::transparent, int hPad = 12, int vPad = 8);
/// The caption style of the sheets' blocks: tiny semibold secondary text, spaced.
QLabel* caption(const QString& text, QWidget* parent);
/// A small bar that runs while work of unknown length goes on, in `tint`.
QWidget* busyBar(const QColor& tint, QWidget* parent);

} // namespace StyleLibraryKit

} // namespace oryn
