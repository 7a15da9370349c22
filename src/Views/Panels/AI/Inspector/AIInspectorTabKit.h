#pragma once

#include "Core/Style/ORYNType.h"
#include "Views/Panels/AI/Inspector/AITabButton.h"

#include <QColor>
#include <QMargins>
#include <QString>

#include <functional>

class QLabel;
class QVBoxLayout;
class QWidget;

namespace oryn {

/// The building blocks of the AI tab's sections.
namespace AIInspectorTabKit {

/// The symbol drawn for `name`: the name itself, or the nearest symbol the theme
/// has when it lacks that one.
QString drawable(const QString& name);
/// A widget holding a vertical stack with `spacing` and `margins`, which `layout` receives.
QWidget* column(QWidget* parent, int spacing, QVBoxLayout** layout, QMargins margins = {});
/// A wrapping or one-line plain-text label.
QLabel* text(const QString& text, double size, const QColor& color, QWidget* parent,
             ORYNFontWeight weight = ORYNFontWeight::regular, bool wrap = false, bool monospaced = false);
/// A button named `name` (for tests and accessibility) that runs `action` when clicked.
AITabButton* button(const QString& name, const QString& title, AITabButtonLook look, QWidget* parent,
                    std::function<void()> action);
/// A symbol at `size` in `color`.
QWidget* symbol(const QString& name, double size, const QColor& color, QWidget* parent);
/// A capsule or rounded chip painted with QPainter: its text in `textColor` on `fill`, outlined.
QWidget* chip(const QString& text, double size, const QColor& textColor, const QColor& fill, const QColor& outline,
              double radius, int hPad, int vPad, QWidget* parent, ORYNFontWeight weight = ORYNFontWeight::regular,
              const QString& symbol = {});
/// The tab's fixed status colours: good, middling, bad.
QColor green();
QColor amber();
QColor red();

} // namespace AIInspectorTabKit

} // namespace oryn
