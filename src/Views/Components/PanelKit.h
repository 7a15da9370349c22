#pragma once

#include "Core/Style/ORYNType.h"
#include "Core/Style/ZODColor.h"

#include <QColor>
#include <QMargins>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>

class QAbstractSpinBox;
class QCheckBox;
class QComboBox;
class QFont;
class QHBoxLayout;
class QLabel;
class QLayout;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QSplitter;
class QToolButton;
class QVBoxLayout;
class QWidget;

namespace oryn {

struct PanelFootButtons;
struct PanelProgressLine;

/// The one kit every tool panel, sheet and panel strip is built from, so they look
/// alike: the panel column on the deep background, its header, dividers, sections,
/// option rows, the action bar, buttons in the panel styles, the progress line with
/// its Cancel, the empty state, and the style sheet that gives the platform controls
/// the dark theme. Pieces with their own type: PanelSwitch, PaintedView,
/// PanelFootButtons, PanelProgressLine.
namespace PanelKit {

// Text and surfaces

/// A plain-text label (text from documents is never read as rich text) in the
/// system font.
QLabel* label(const QString& text, double size, ORYNFontWeight weight, const QColor& color, bool monospaced = false,
              QWidget* parent = nullptr);
/// The same in a font of the caller's.
QLabel* label(const QString& text, const QFont& font, const QColor& color, QWidget* parent = nullptr);
/// A footer's status line beside its buttons: plain text in `color` that wraps onto
/// more lines, the footer growing with it, rather than running under the buttons
/// (a reason is often longer than the room beside them).
QLabel* footerStatus(double size, const QColor& color, QWidget* parent);
/// Sets `label` (a label of any kind) up as label() does: plain text in `font` and `color`.
QLabel* plainText(QLabel* label, const QFont& font, const QColor& color);
/// `widget` with `toolTip` set, for building rows inline.
QWidget* withToolTip(QWidget* widget, const QString& toolTip);
/// Fills a widget's background with `color` (also where it has no children).
void fill(QWidget* widget, const QColor& color);
/// A colour as a style-sheet value, opacity included.
QString css(const QColor& color);
/// An opaque grey whose red, green and blue are all `level` (0 to 1).
QColor grey(double level);
/// The platform's standard status colours.
QColor systemRed();
QColor systemGreen();
QColor systemOrange();
QColor systemBlue();
QColor systemPurple();
QColor systemTeal();
QColor systemYellow();

// Layout

/// Sets up `panel` as a fixed-size floating panel (deep background, dark controls)
/// and returns its column (no spacing, no margins).
QVBoxLayout* panelColumn(QWidget* panel, QSize size);
QHBoxLayout* row(QWidget* owner, QMargins margins = {}, int spacing = 0);
QVBoxLayout* column(QWidget* owner, QMargins margins = {}, int spacing = 0);
/// Empties a layout but for its last `keepLast` items (a closing stretch, say); the
/// widgets taken out are deleted once the current event is done (strips and lists
/// rebuild their rows, sometimes from a click on one of them).
void clear(QLayout* layout, int keepLast = 0);
/// A one-point rule, painted, so it draws inside parents that carry a style sheet.
/// Without a colour: the border colour.
QWidget* divider(QWidget* parent = nullptr);
QWidget* divider(const QColor& color, QWidget* parent, Qt::Orientation axis = Qt::Horizontal);
/// A row on `background` with the given insets; `row`, when given, receives its layout.
QWidget* bar(QWidget* parent, QMargins margins, int spacing, QHBoxLayout** row = nullptr,
             const QColor& background = ZODColor::bgPanel());
/// The panel header: symbol in `symbolColor`, title, flexible space; items are added to `row`.
QWidget* header(QWidget* parent, const QString& symbol, const QColor& symbolColor, const QString& title,
                QHBoxLayout** row = nullptr);
/// The panel header with an accent symbol and `trailing` (if any) at its end.
QWidget* header(const QString& symbol, const QString& title, QWidget* trailing, QWidget* parent = nullptr);

/// A floating panel's frame puts its close button in the panel's top-right corner:
/// a square of kCloseButtonSize points, kCloseButtonInset in from the top and right
/// edges, and never nearer than kCloseButtonGap to a control of the panel.
inline constexpr int kCloseButtonSize = 20;
inline constexpr int kCloseButtonInset = 6;
inline constexpr int kCloseButtonGap = 4;
/// How far short of a panel's right edge a row across its top ends so that the
/// corner is the close button's.
inline constexpr int kCloseButtonRoom = kCloseButtonInset + kCloseButtonSize + kCloseButtonGap;
/// Ends `topRow` (a row or column that runs to the panel's right edge) that far
/// short of it.
void leaveRoomForClose(QLayout* topRow);
/// A sheet's header row: an accent symbol, the title, then room for more (returned,
/// with a stretch at its end unless `stretch` is false).
QHBoxLayout* sheetHeader(const QString& symbol, double symbolSize, const QString& title, double titleSize,
                         QWidget* parent, bool stretch = true);
/// A section caption over a group of rows (small, semibold, secondary text) with the
/// option rows' insets.
QWidget* section(const QString& title, QWidget* parent);
/// A labelled option row (`title` in secondary text, then `row` receives the controls).
QWidget* optionRow(const QString& title, QWidget* parent, QHBoxLayout** row);
/// The bar at a panel's foot that holds its actions (the caller adds them to `row`).
QWidget* actionBar(QWidget* parent, QHBoxLayout** row);
/// The centred symbol and message a panel shows while it has nothing to list.
QWidget* emptyState(const QString& symbol, const QString& message, QWidget* parent);
/// A vertically scrolling area (indicators shown) around `content`, transparent.
QScrollArea* scrollArea(QWidget* content, QWidget* parent = nullptr);
/// A borderless strip holding a row of chips, as tall as `chips`, with no scroll bars.
QScrollArea* chipStrip(QWidget* chips, QWidget* parent);
/// Draws `widget` (and its children) at `opacity`; 1 removes the effect.
void setDrawnOpacity(QWidget* widget, double opacity);
/// Paints a sheet's rounded surface with a subtle border (from its paintEvent).
void paintSheetSurface(QWidget& sheet);

// Controls

enum class ButtonSize {
    mini, ///< option rows and headers of tool panels
    small, ///< a tool panel's main action
    large, ///< a sheet's main action
};
/// A filled button in the accent colour (or `tint`).
QPushButton* prominentButton(const QString& text, QWidget* parent, ButtonSize size = ButtonSize::small);
void setProminentTint(QPushButton* button, const QColor& tint, ButtonSize size = ButtonSize::small);
/// A borderless text button in `color`; `verticalPadding` gives it a taller hit area.
QPushButton* plainButton(const QString& text, double size, const QColor& color, QWidget* parent,
                         int verticalPadding = 0);
/// `symbol` drawn at `size` in `color` as a fixed label `margin` px larger than the symbol.
QLabel* symbolLabel(const QString& symbol, double size, const QColor& color, QWidget* parent, int margin = 0);
/// A borderless button showing `symbol` at `size` in `color`, with 2 px around it.
QPushButton* symbolButton(const QString& symbol, double size, const QColor& color, QWidget* parent);
/// A flat toolbar-size button showing `symbol` at `size` in `color`, its icon box
/// `iconGrowth` px larger than the symbol, in a fixed box with room around it.
QPushButton* iconButton(const QString& symbol, double size, const QColor& color, QWidget* parent, int iconGrowth = 2);
/// A bordered (outlined) mini button.
QPushButton* borderedButton(const QString& text, QWidget* parent);
/// A filled button in the control surface colour: a panel's second action beside its main one.
QPushButton* secondaryButton(const QString& text, QWidget* parent);
/// A flat button's style sheet: background, text colour, corner radius and insets.
QString buttonStyle(const QColor& background, const QColor& foreground, double radius, int vPad, int hPad);
/// A small rounded chip; setChipLook() gives its colours.
QPushButton* chipButton(const QString& title, const QFont& font, int hPad, int vPad, QWidget* parent);
void setChipLook(QPushButton* chip, const QColor& textColor, const QColor& fill,
                 const QColor& outline = Qt::transparent);
/// A one-line entry on `fill` with rounded corners; `outlined` draws the accent edge
/// at half opacity.
QLineEdit* entryField(const QString& placeholder, const QFont& font, const QColor& fill, bool outlined, int hPad,
                      int vPad, QWidget* parent);
/// The Cancel / `applyTitle` row at the foot of a one-field sheet. Neither button
/// takes focus, so Return belongs to the field alone; either action may be empty.
PanelFootButtons footButtons(const QString& applyTitle, std::function<void()> onCancel, std::function<void()> onApply,
                             QWidget* parent);
/// A menu picker with the items given.
QComboBox* picker(const QStringList& items, double size, QWidget* parent);
/// Style for combo boxes, check boxes, spin boxes, text fields, segmented buttons and
/// scroll areas in the dark theme, text at `textSize` points.
QString controlStyleSheet(double textSize = 10);
/// Draws a menu picker's chevron as a theme symbol.
void decorate(QComboBox* picker);
/// Replaces a stepper's buttons with theme-symbol arrows.
void decorate(QAbstractSpinBox* stepper);
/// The accent slider track.
QString accentSliderStyleSheet();
/// The same track filled in `tint` (the AI sliders use the AI colour).
QString tintedSliderStyleSheet(const QColor& tint);

// Progress

/// A thin accent progress line (0…1000) of the given width, without text.
QProgressBar* progressLine(int width, QWidget* parent);
/// The centred progress line, its status text and Cancel of a panel at work.
PanelProgressLine progressWithCancel(int width, QWidget* parent);

// Named looks
//
// The style sheets panels share, one function a look, each written once here so a
// look is spelled one way. Colours are written as css() writes them, so the theme
// carries them over to the other scheme. A sheet without a selector reaches the
// widget's children too, as such a sheet always does.

/// A button drawn as its content alone: no surface, no border, the style's own insets.
void styleFlatButton(QPushButton* button);
void styleFlatButton(QToolButton* button);
/// The same with `padding` px around the content.
void styleFlatButton(QPushButton* button, int padding);
void styleFlatButton(QToolButton* button, int padding);
/// A flat button whose text is in `color`; `padding` px around it when given.
void styleFlatTextButton(QPushButton* button, const QColor& color);
void styleFlatTextButton(QPushButton* button, const QColor& color, int padding);
/// A borderless button filled with `fill`, corners of `radius` px.
void styleFilledButton(QPushButton* button, const QColor& fill, int radius);
/// Text in `color`.
void setTextColour(QWidget* widget, const QColor& color);
/// Text in `color` on no background.
void styleBareText(QWidget* widget, const QColor& color);
/// Text in `color` on no background and without a border.
void styleBorderlessText(QWidget* widget, const QColor& color);
/// A one-line entry without surface or border, its text in `color`.
void styleBareLineEdit(QLineEdit* field, const QColor& color);
/// A check box's label in `color`.
void styleCheckBoxText(QCheckBox* box, const QColor& color);
/// A borderless progress bar: `track` behind, `fill` for the done part, both with
/// corners of `radius` px.
void styleProgressBar(QProgressBar* bar, const QColor& track, const QColor& fill, int radius = 2);
/// `fill` behind the widget.
void styleBackground(QWidget* widget, const QColor& fill);
/// `fill` behind the widget with corners of `radius` px.
void styleRoundedBackground(QWidget* widget, const QColor& fill, int radius);
/// The same with the text in `text`.
void styleRoundedBackground(QWidget* widget, const QColor& fill, int radius, const QColor& text);
/// A badge: text in `text` on `fill`, corners of `radius` px, `vPad` × `hPad` px around the text.
void styleBadge(QWidget* widget, const QColor& text, const QColor& fill, int radius, int vPad, int hPad);
/// A label's badge: `fill` with corners of `radius` px and `vPad` × `hPad` px around the text.
void styleLabelBadge(QLabel* label, const QColor& fill, int radius, int vPad, int hPad);
/// The same with the text in `text`.
void styleLabelBadge(QLabel* label, const QColor& fill, int radius, int vPad, int hPad, const QColor& text);
/// No background behind the widget.
void styleClearBackground(QWidget* widget);
/// `fill` behind the widget, without a border.
void styleBorderlessBackground(QWidget* widget, const QColor& fill);
/// `fill` behind the widget alone (its children keep theirs), by its object name,
/// which must be set first.
void styleOwnBackground(QWidget* widget, const QColor& fill);
/// The same with corners of `radius` px.
void styleOwnRoundedBackground(QWidget* widget, const QColor& fill, int radius);
/// A scroll area that draws no background of its own.
void styleClearScrollArea(QScrollArea* area);
/// The same, and no background behind the page it scrolls.
void styleClearScrollAreaAndContent(QScrollArea* area);
/// A splitter's handles filled with `fill`.
void styleSplitterHandle(QSplitter* splitter, const QColor& fill);

// Numbers

/// `value` with `decimals` places.
QString fixed(double value, int decimals);
/// The same with a sign ("+1.5", "-0.3").
QString signedFixed(double value, int decimals);

} // namespace PanelKit

} // namespace oryn
