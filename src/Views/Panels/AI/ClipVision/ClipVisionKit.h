#pragma once

#include "Views/Components/BoundControls.h"

#include <QColor>
#include <QString>

class QHBoxLayout;
class QLabel;
class QProgressBar;
class QPushButton;
class QWidget;

namespace oryn {

/// What the clip vision panels (colorize, object remover, portrait blur, relight,
/// quality score) share beyond the panel kit: colours named by their stores, chip
/// strips that scroll sideways, tinted slider rows with a value box, tinted
/// progress lines and the percentage texts.
namespace ClipVisionKit {

/// A colour a store names ("orange", "accent", "systemGreen", ...): the platform's
/// standard colours for plain names, the palette's for its own.
QColor named(const QString& name);

/// A strip on the panel background that scrolls sideways without indicators; its
/// row (12 left and right, 8 above and below, items 8 apart) receives the chips.
QWidget* chipStrip(QWidget* parent, QHBoxLayout** row);
/// A chip of the strips: text at `size`, 8 × 4 insets.
QPushButton* chip(const QString& text, double size, QWidget* parent);
/// Its colours, with a corner radius of 8.
void setChipColors(QPushButton* chip, const QColor& text, const QColor& fill);

/// A slider tinted `tint`.
QString sliderStyle(const QColor& tint);
/// A thin progress line (0…1000) tinted `tint`, as wide as it may be.
QProgressBar* progress(const QColor& tint, QWidget* parent);

/// One labelled slider row: label (secondary text, size 9, `labelWidth` wide when
/// positive), the slider, and the value in a monospaced box `valueWidth` wide.
struct SliderLine {
    QWidget* row = nullptr;
    BoundSlider* slider = nullptr;
    QLabel* value = nullptr;
};
SliderLine sliderLine(const QString& label, Binding<double> binding, double lower, double upper, const QColor& tint,
                      const QColor& valueColor, QWidget* parent, int labelWidth = 0, int valueWidth = 32);

/// The foot of a panel that runs one piece of work on the clip: on the panel
/// background, a progress line in the AI tint with its text (shown while the work
/// runs) above the action button, right-aligned.
struct WorkBar {
    QWidget* bar = nullptr;
    QWidget* working = nullptr;
    QProgressBar* progress = nullptr;
    QLabel* text = nullptr;
    QPushButton* action = nullptr;
};
WorkBar workBar(const QString& action, const QString& actionName, QWidget* parent);

/// "%.0f%%" of `fraction` × 100 (0 for a value that is not a number).
QString percent(double fraction);

} // namespace ClipVisionKit

} // namespace oryn
