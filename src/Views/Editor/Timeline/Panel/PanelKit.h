#pragma once

#include "Core/Style/ORYNType.h"

#include <QColor>
#include <QMargins>
#include <QString>

class QBoxLayout;
class QHBoxLayout;
class QLabel;
class QLayout;
class QVBoxLayout;
class QWidget;

namespace oryn {

/// Small builders the timeline panel's strips share.
namespace PanelKit {

/// Empties a layout; its widgets are deleted once the current event is done
/// (the strips rebuild their rows, sometimes from a click on one of them).
void clear(QLayout* layout);
/// A one-line plain-text label in the system font.
QLabel* label(const QString& text, double size, ORYNFontWeight weight, QColor color, bool monospaced = false,
              const QString& tooltip = {});
QHBoxLayout* row(QWidget* owner, QMargins margins = {}, int spacing = 0);
QVBoxLayout* column(QWidget* owner, QMargins margins = {}, int spacing = 0);
/// Fills a widget's background with a colour (also painted when it has no children there).
void fill(QWidget* widget, const QColor& color);

} // namespace PanelKit

} // namespace oryn
