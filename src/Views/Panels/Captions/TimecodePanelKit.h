#pragma once

#include "Core/Style/ORYNType.h"
#include "Views/Components/SyncCoalescer.h"

#include <QAbstractButton>
#include <QColor>
#include <QString>

class QAbstractSpinBox;
class QBoxLayout;
class QComboBox;
class QLabel;
class QScrollArea;
class QWidget;

namespace oryn {

/// The small pieces both timecode panels are built from: labels in the theme's
/// system font, dividers, the panel header, a switch, and one style sheet that
/// gives the platform controls the dark theme.
namespace TimecodePanelKit {

QLabel* label(const QString& text, double size, ORYNFontWeight weight, const QColor& color, bool monospaced = false,
              QWidget* parent = nullptr);
/// A one-pixel line in the border colour.
QWidget* divider(QWidget* parent = nullptr);
/// Icon, title and flexible space on the panel background, then `trailing` if any.
QWidget* header(const QString& symbolName, const QString& title, QWidget* trailing, QWidget* parent = nullptr);
/// A widget that fills its background with `color`.
void fill(QWidget* widget, const QColor& color);
/// Style for combo boxes, check boxes, spin boxes, text fields, segmented buttons
/// and scroll areas in the dark theme, text at `textSize` points.
QString controlStyleSheet(double textSize = 10);
/// Draws a menu picker's chevron as a theme symbol.
void decorate(QComboBox* picker);
/// Replaces a stepper's buttons with theme-symbol arrows.
void decorate(QAbstractSpinBox* stepper);
/// The accent slider track.
QString accentSliderStyleSheet();
/// A prominent, accent-filled small button.
QAbstractButton* prominentButton(const QString& text, QWidget* parent = nullptr);
/// A vertically scrolling area (indicators shown) around `content`, transparent.
QScrollArea* scrollArea(QWidget* content, QWidget* parent = nullptr);
/// Draws `widget` (and its children) at `opacity`; 1 removes the effect.
void setDrawnOpacity(QWidget* widget, double opacity);

} // namespace TimecodePanelKit

/// A small on/off switch in the accent colour, bound to a Boolean.
class TimecodePanelSwitch : public QAbstractButton {
    Q_OBJECT

public:
    explicit TimecodePanelSwitch(Binding<bool> value, QWidget* parent = nullptr);
    void sync();
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Binding<bool> m_value;
};

} // namespace oryn
