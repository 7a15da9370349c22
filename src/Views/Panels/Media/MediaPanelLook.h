#pragma once

#include <QColor>
#include <QString>

class QLabel;
class QWidget;

namespace oryn {

/// Small pieces the media panels share.
namespace MediaPanelLook {

/// Recolours a label made by PanelKit::label.
void tint(QLabel* label, const QColor& color);
/// A filled circle `side` points across.
QWidget* dot(const QColor& color, QWidget* parent, int side = 7);
/// A status pill: `text` in `color` on the same colour at 12 %.
QLabel* badge(const QString& text, const QColor& color, double size, QWidget* parent);

} // namespace MediaPanelLook

} // namespace oryn
