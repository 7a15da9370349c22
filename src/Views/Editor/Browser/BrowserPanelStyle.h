#pragma once

#include <QColor>
#include <QMargins>
#include <QString>

class QWidget;

namespace oryn {

/// Small builders the browser panel and sidebar share.
namespace BrowserPanelStyle {

/// A row widget with a horizontal layout, a background, margins and spacing.
QWidget* panelRow(QWidget* parent, const QColor& background, QMargins margins, int spacing);
/// A one-point divider in the subtle border colour.
QWidget* divider(QWidget* parent);
/// A flat push-button style sheet: background, text colour, corner radius and margins.
QString buttonStyle(const QColor& background, const QColor& foreground, double radius, int vPad, int hPad);
/// The J/K/L legend row of the browser.
QWidget* transportLegend(QWidget* parent);
/// A colour as a style-sheet value (with alpha).
QString css(const QColor& color);

} // namespace BrowserPanelStyle

} // namespace oryn
