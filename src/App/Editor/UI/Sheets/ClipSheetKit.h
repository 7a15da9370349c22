#pragma once

#include <QColor>
#include <QFont>
#include <QString>

#include <functional>

class QBoxLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace oryn::clipsheetkit {

// The pieces the clip and project sheets share, so their fields, buttons and
// headers look alike.

/// A colour as a style-sheet value, opacity included.
QString css(const QColor& color);
/// A plain-text label (text from documents is never read as rich text).
QLabel* text(const QString& text, const QFont& font, const QColor& color, QWidget* parent);
/// The header row: a symbol in the accent colour, the title, then room for
/// more (returned, with a stretch already at its end unless `stretch` is false).
QHBoxLayout* header(const QString& symbol, double symbolSize, const QString& title, double titleSize, QWidget* parent,
                    bool stretch = true);
/// A one-line entry on `fill` with rounded corners; `outlined` draws the 1-point
/// accent edge at half opacity.
QLineEdit* entryField(const QString& placeholder, const QFont& font, const QColor& fill, bool outlined, int hPad,
                      int vPad, QWidget* parent);
/// The filled accent button of a sheet (dimmed while disabled).
QPushButton* prominentButton(const QString& title, QWidget* parent);
/// A borderless text button.
QPushButton* plainButton(const QString& title, double size, const QColor& color, QWidget* parent);
/// A small rounded chip; setChipLook() gives its colours.
QPushButton* chipButton(const QString& title, const QFont& font, int hPad, int vPad, QWidget* parent);
void setChipLook(QPushButton* chip, const QColor& textColor, const QColor& fill,
                 const QColor& outline = Qt::transparent);
/// The Cancel / `applyTitle` row at the foot of a one-field sheet. Neither button
/// takes focus, so Return belongs to the field alone; either action may be empty.
struct FootButtons {
    QHBoxLayout* row = nullptr;
    QPushButton* cancel = nullptr;
    QPushButton* apply = nullptr;
};
FootButtons footButtons(const QString& applyTitle, std::function<void()> onCancel, std::function<void()> onApply,
                        QWidget* parent);
/// A thin horizontal rule in `color`.
QWidget* divider(const QColor& color, QWidget* parent);

} // namespace oryn::clipsheetkit
