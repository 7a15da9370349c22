#pragma once

#include "Core/Style/ORYNType.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class QAbstractButton;
class QComboBox;
class QProgressBar;
class QHBoxLayout;
class QLabel;
class QPainter;
class QPushButton;
class QVBoxLayout;

namespace oryn {

/// The pieces every audio tool panel is built from: the panel column on the deep
/// background, its header row, dividers, option rows, the action bar, buttons in
/// the panel's styles and a widget painted by a function.
namespace AudioPanelKit {

/// Sets up `panel` as a fixed-size floating panel (deep background, dark controls)
/// and returns its column (no spacing, no margins).
QVBoxLayout* panelColumn(QWidget* panel, QSize size);
QLabel* label(const QString& text, double size, ORYNFontWeight weight, const QColor& color, bool monospaced = false,
              QWidget* parent = nullptr);
QWidget* divider(QWidget* parent);
/// A row on the panel background with the given insets; the returned layout holds its items.
QWidget* bar(QWidget* parent, QMargins margins, int spacing, QHBoxLayout** row);
/// The panel header: symbol in `symbolColor`, title, flexible space; items are added to `row`.
QWidget* header(QWidget* parent, const QString& symbol, const QColor& symbolColor, const QString& title,
                QHBoxLayout** row);
/// A filled button (accent, or `tint`), small or mini.
QPushButton* prominentButton(const QString& text, QWidget* parent, bool mini = false);
void setProminentTint(QPushButton* button, const QColor& tint, bool mini = false);
/// A text-only button in `color`.
QPushButton* plainButton(const QString& text, double size, const QColor& color, QWidget* parent);
/// A bordered (outlined) mini button.
QPushButton* borderedButton(const QString& text, QWidget* parent);
/// A menu picker with the items given.
QComboBox* picker(const QStringList& items, double size, QWidget* parent);

/// A thin accent progress line (0…1000) of the given width, without text.
QProgressBar* progressLine(int width, QWidget* parent);
/// "%.1f" with an ASCII minus.
QString fixed(double value, int decimals);
QString signedFixed(double value, int decimals);

/// A widget that draws itself with `paint(painter, rect)`.
class PaintedView : public QWidget {
public:
    using Painter = std::function<void(QPainter&, const QRectF&)>;
    PaintedView(Painter paint, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Painter m_paint;
};

} // namespace AudioPanelKit

} // namespace oryn
