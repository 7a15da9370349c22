/*
 * Builds the shared pieces of panels and sheets: labels, bars, headers, buttons, fields, pickers,
 * progress lines and the style sheets they wear. Larger pieces are made from smaller ones;
 * header(), section(), optionRow() and actionBar() all go through bar(), which fills a widget and
 * gives it a row. Colours are read when a piece is made and written into palettes, pixmaps or
 * style text, so existing pieces keep them until they are styled again. Builders and
 * controlStyleSheet() depend on each other through object names and paddings, which have to change
 * together.
 */
#include "Views/Components/PanelKit.h"

#include "Theme/OrynIcons.h"
#include "Theme/ThemeImages.h"
#include "Views/Components/PanelFootButtons.h"
#include "Views/Components/PanelProgressLine.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLayoutItem>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace oryn::PanelKit {

namespace {

/// The kit's rule: painted rather than filled from the palette, so a style sheet on an
/// ancestor cannot wash it out.
class Rule : public QWidget {
public:
    // The axis is the direction the line runs: a vertical rule is 1 wide and takes its height from
    // the layout, a horizontal one is 1 high.
    Rule(const QColor& color, Qt::Orientation axis, QWidget* parent)
        : QWidget(parent)
        , m_color(color)
    {
        if (axis == Qt::Vertical)
            setFixedWidth(1);
        else
            setFixedHeight(1);
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), m_color); }

private:
    QColor m_color;
};

// The padding is style-sheet text, vertical value first, and is pasted as it stands into the rule
// that setProminentTint() builds.
struct ButtonMetrics {
    double fontSize;
    int radius;
    const char* padding;
};

ButtonMetrics metrics(ButtonSize size)
{
    switch (size) {
    case ButtonSize::mini: return {10, 4, "1px 8px"};
    case ButtonSize::small: return {11, 5, "3px 10px"};
    case ButtonSize::large: return {12, 6, "5px 16px"};
    }
    // A value outside the cases above gets the same metrics as the small button.
    return {11, 5, "3px 10px"};
}

} // namespace

QLabel* label(const QString& text, double size, ORYNFontWeight weight, const QColor& color, bool monospaced,
              QWidget* parent)
{
    return label(text, ORYNType::systemFont(size, weight, monospaced), color, parent);
}

// Both label() forms end in plainText(), so text holding angle brackets is shown as typed and not
// read as markup.
QLabel* label(const QString& text, const QFont& font, const QColor& color, QWidget* parent)
{
    return plainText(new QLabel(text, parent), font, color);
}

QLabel* footerStatus(double size, const QColor& color, QWidget* parent)
{
    QLabel* status = label(QString(), size, ORYNFontWeight::regular, color, false, parent);
    status->setTextFormat(Qt::PlainText);
    // A long status wraps onto more lines instead of forcing the footer wider.
    status->setWordWrap(true);
    return status;
}

QLabel* plainText(QLabel* l, const QFont& font, const QColor& color)
{
    l->setTextFormat(Qt::PlainText);
    l->setFont(font);
    QPalette pal = l->palette();
    // Only these two colour roles are replaced in a copy of the label's palette; the others stay
    // as they were.
    pal.setColor(QPalette::WindowText, color);
    pal.setColor(QPalette::Text, color);
    l->setPalette(pal);
    return l;
}

QWidget* withToolTip(QWidget* widget, const QString& toolTip)
{
    widget->setToolTip(toolTip);
    return widget;
}

void fill(QWidget* widget, const QColor& color)
{
    QPalette pal = widget->palette();
    pal.setColor(QPalette::Window, color);
    widget->setPalette(pal);
    // Without this flag a plain child widget does not paint its Window colour, and the palette
    // change above would not show.
    widget->setAutoFillBackground(true);
}

// Writes the alpha as a fraction with three decimals: an opaque systemRed() becomes
// rgba(255,69,58,1.000). Unlike QColor::name(), which gives only red, green and blue, this keeps
// translucent colours translucent.
QString css(const QColor& color)
{
    return QStringLiteral("rgba(%1,%2,%3,%4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(QString::number(color.alphaF(), 'f', 3));
}

QColor grey(double level)
{
    // Given for the dark scheme; the bright one turns it over (see ZODColor::counterpart).
    return ZODColor::counterpart(ZODColor::literal(level, level, level), EditorColorScheme::dark, ZODColor::scheme(),
                                 ZODColor::Use::fill);
}

// This and the system colours below are fixed values, the same in either scheme, while grey()
// follows the current one.
QColor systemRed()
{
    return QColor(255, 69, 58);
}

QColor systemGreen()
{
    return QColor(48, 209, 88);
}

QColor systemOrange()
{
    return QColor(255, 159, 10);
}

QColor systemBlue()
{
    return QColor(10, 132, 255);
}

QColor systemPurple()
{
    return QColor(191, 90, 242);
}

QColor systemTeal()
{
    return QColor(64, 200, 224);
}

QColor systemYellow()
{
    return QColor(255, 214, 10);
}

QVBoxLayout* panelColumn(QWidget* panel, QSize size)
{
    panel->setFixedSize(size);
    fill(panel, ZODColor::bgDeep());
    // A style sheet set on the panel reaches its descendants too, so controls added later take
    // this look without being styled one by one.
    panel->setStyleSheet(controlStyleSheet(10));
    return column(panel);
}

// With an owner, the layout is installed on it, so the owner must not have a layout yet. With a
// null owner the layout is free and the caller has to add it to another one. column() works the
// same way.
QHBoxLayout* row(QWidget* owner, QMargins margins, int spacing)
{
    auto* l = new QHBoxLayout(owner);
    l->setContentsMargins(margins);
    l->setSpacing(spacing);
    return l;
}

QVBoxLayout* column(QWidget* owner, QMargins margins, int spacing)
{
    auto* l = new QVBoxLayout(owner);
    l->setContentsMargins(margins);
    l->setSpacing(spacing);
    return l;
}

// Takes items from the front, so the last keepLast items survive: with five items and keepLast 1,
// the first four go and a trailing stretch stays.
void clear(QLayout* layout, int keepLast)
{
    while (layout->count() > keepLast) {
        QLayoutItem* item = layout->takeAt(0);
        if (QWidget* w = item->widget()) {
            // A strip may rebuild from a click on one of its own buttons, so the old
            // widgets go once the event that triggered it has finished.
            w->hide();
            // Detaching at once takes the old widget out of its parent while its deletion waits,
            // so a search of the parent's children finds only the new ones.
            w->setParent(nullptr);
            w->deleteLater();
        } else if (QLayout* inner = item->layout())
            clear(inner);
        // Deleting the item does not delete a widget it held, which is why widgets are handled
        // above. For a nested layout the item is the layout itself, so its contents must be
        // cleared first.
        delete item;
    }
}

QWidget* divider(QWidget* parent)
{
    return divider(ZODColor::border(), parent);
}

QWidget* divider(const QColor& color, QWidget* parent, Qt::Orientation axis)
{
    return new Rule(color, axis, parent);
}

// The row is handed back through rowOut when the caller wants to add to it; null is accepted. The
// layout belongs to the returned widget.
QWidget* bar(QWidget* parent, QMargins margins, int spacing, QHBoxLayout** rowOut, const QColor& background)
{
    auto* widget = new QWidget(parent);
    fill(widget, background);
    QHBoxLayout* layout = row(widget, margins, spacing);
    if (rowOut)
        *rowOut = layout;
    return widget;
}

QWidget* header(QWidget* parent, const QString& symbol, const QColor& symbolColor, const QString& title,
                QHBoxLayout** rowOut)
{
    // Taken into a local first, because the row is needed here even when the caller passes no
    // rowOut.
    QHBoxLayout* layout = nullptr;
    QWidget* widget = bar(parent, QMargins(12, 8, 12, 8), 8, &layout);
    widget->setObjectName(QStringLiteral("panelHeader"));
    auto* icon = new SymbolView(symbol, 11, symbolColor, widget);
    // Keeps the icon from being squeezed when the panel is narrow.
    icon->setMinimumWidth(icon->sizeHint().width());
    layout->addWidget(icon);
    layout->addWidget(label(title, 11, ORYNFontWeight::semibold, ZODColor::textPrimary(), false, widget));
    layout->addStretch(1);
    if (rowOut)
        *rowOut = layout;
    return widget;
}

QWidget* header(const QString& symbol, const QString& title, QWidget* trailing, QWidget* parent)
{
    QHBoxLayout* layout = nullptr;
    QWidget* widget = header(parent, symbol, ZODColor::accent(), title, &layout);
    // Added after the stretch, so it sits at the right edge of the bar. Null leaves the header
    // with only its icon and title.
    if (trailing)
        layout->addWidget(trailing);
    return widget;
}

void leaveRoomForClose(QLayout* topRow)
{
    QMargins margins = topRow->contentsMargins();
    // Only ever raises the right margin: one that is already wider stays, and a second call
    // changes nothing.
    margins.setRight(std::max(margins.right(), kCloseButtonRoom));
    topRow->setContentsMargins(margins);
}

QHBoxLayout* sheetHeader(const QString& symbol, double symbolSize, const QString& title, double titleSize,
                         QWidget* parent, bool stretch)
{
    // The layout has no parent, so the caller must add it to the sheet's own layout; the icon and
    // title already belong to the given parent.
    auto* layout = new QHBoxLayout;
    layout->setSpacing(12);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new SymbolView(symbol, symbolSize, ZODColor::accent(), parent));
    layout->addWidget(
        label(title, ORYNType::systemFont(titleSize, ORYNFontWeight::semibold), ZODColor::textPrimary(), parent));
    // Without the stretch the caller decides what follows the title and how the spare width is
    // shared.
    if (stretch)
        layout->addStretch(1);
    return layout;
}

QWidget* section(const QString& title, QWidget* parent)
{
    QHBoxLayout* layout = nullptr;
    QWidget* widget = bar(parent, QMargins(12, 8, 12, 2), 8, &layout, ZODColor::bgDeep());
    widget->setObjectName(QStringLiteral("panelSection"));
    layout->addWidget(label(title.toUpper(), 9, ORYNFontWeight::semibold, ZODColor::textSecondary(), false, widget));
    layout->addStretch(1);
    return widget;
}

QWidget* optionRow(const QString& title, QWidget* parent, QHBoxLayout** rowOut)
{
    QHBoxLayout* layout = nullptr;
    QWidget* widget = bar(parent, QMargins(12, 6, 12, 6), 8, &layout);
    // An empty title adds no label at all, so the first control starts at the left margin. No
    // stretch is added either; the caller places its own.
    if (!title.isEmpty())
        layout->addWidget(label(title, 10, ORYNFontWeight::regular, ZODColor::textSecondary(), false, widget));
    if (rowOut)
        *rowOut = layout;
    return widget;
}

QWidget* actionBar(QWidget* parent, QHBoxLayout** rowOut)
{
    QWidget* widget = bar(parent, QMargins(12, 8, 12, 8), 8, rowOut);
    widget->setObjectName(QStringLiteral("panelActionBar"));
    return widget;
}

QWidget* emptyState(const QString& symbol, const QString& message, QWidget* parent)
{
    auto* widget = new QWidget(parent);
    widget->setObjectName(QStringLiteral("panelEmptyState"));
    // The style's own insets, as the panels had them.
    auto* layout = new QVBoxLayout(widget);
    layout->setSpacing(12);
    // This stretch and the equal one at the end share the spare height, which keeps the symbol and
    // message in the middle.
    layout->addStretch(1);
    layout->addWidget(new SymbolView(symbol, 40, ZODColor::withOpacity(ZODColor::accent(), 0.2), widget), 0,
                      Qt::AlignCenter);
    if (!message.isEmpty()) {
        QLabel* text = label(message, 10, ORYNFontWeight::regular, ZODColor::textSecondary(), false, widget);
        text->setAlignment(Qt::AlignCenter);
        layout->addWidget(text, 0, Qt::AlignCenter);
    }
    layout->addStretch(1);
    return widget;
}

// The area takes ownership of the content. Sideways scrolling is off and the content is resized
// with the area, so it has to fit the panel's width.
QScrollArea* scrollArea(QWidget* content, QWidget* parent)
{
    auto* area = new QScrollArea(parent);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area->viewport()->setAutoFillBackground(false);
    // controlStyleSheet() selects the content by this name to give it the panel background. It
    // replaces any name the caller had set.
    content->setObjectName(QStringLiteral("panelScrollContent"));
    area->setWidget(content);
    return area;
}

QScrollArea* chipStrip(QWidget* chips, QWidget* parent)
{
    auto* strip = new QScrollArea(parent);
    strip->setWidget(chips);
    strip->setWidgetResizable(true);
    strip->setFrameShape(QFrame::NoFrame);
    strip->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The height is read once, here, so the chips must already be in place; chips added later that
    // are taller would be cut off. Both scroll bars are off, so none takes up part of this height.
    strip->setFixedHeight(chips->sizeHint().height());
    return strip;
}

void setDrawnOpacity(QWidget* widget, double opacity)
{
    if (opacity >= 1.0) {
        // Full opacity removes the effect, and Qt deletes it, so the widget draws directly again.
        widget->setGraphicsEffect(nullptr);
        return;
    }
    // An opacity effect already in place is reused. Any other kind of effect gives null here and
    // is replaced, because a widget holds one effect at a time.
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(widget->graphicsEffect());
    if (!effect) {
        effect = new QGraphicsOpacityEffect(widget);
        widget->setGraphicsEffect(effect);
    }
    effect->setOpacity(opacity);
}

// Opens a painter on the sheet, so it may be called only from the sheet's own paint event, with no
// other painter active on it.
void paintSheetSurface(QWidget& sheet)
{
    QPainter p(&sheet);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(ZODColor::borderSubtle(), 1));
    p.setBrush(ZODColor::bgPanel());
    // A 1 wide pen is centred on its path. Moving the path in by half keeps the border whole: on a
    // sheet 100 wide it runs from 0.5 to 99.5 and the stroke covers 0 to 100.
    p.drawRoundedRect(QRectF(sheet.rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
}

// Replaces the button's whole style sheet, so it can be called again to change the tint; pass the
// size the button was made with, or its padding and corners change. The font is not touched here
// but set in prominentButton().
void setProminentTint(QPushButton* button, const QColor& tint, ButtonSize size)
{
    const ButtonMetrics m = metrics(size);
    // A sheet's main action keeps its tint, dimmed, while it cannot run.
    const QColor disabledFill =
        size == ButtonSize::large ? ZODColor::withOpacity(tint, 0.3) : QColor(ZODColor::bgLift());
    button->setStyleSheet(
        QStringLiteral("QPushButton{color:#FFFFFF;background:%1;border:none;border-radius:%5px;"
                       "padding:%6;}"
                       "QPushButton:pressed{background:%2;}"
                       "QPushButton:disabled{color:%3;background:%4;}")
            // Panels draw the disabled text opaque; sheets keep its opacity.
            .arg(css(tint), css(tint.darker(120)),
                 size == ButtonSize::large ? css(ZODColor::textDisabled()) : ZODColor::textDisabled().name(),
                 css(disabledFill), QString::number(m.radius), QString::fromLatin1(m.padding)));
}

QPushButton* prominentButton(const QString& text, QWidget* parent, ButtonSize size)
{
    auto* b = new QPushButton(text, parent);
    b->setFont(ORYNType::systemFont(metrics(size).fontSize, ORYNFontWeight::semibold));
    b->setCursor(Qt::PointingHandCursor);
    setProminentTint(b, ZODColor::accent(), size);
    return b;
}

// The label is a square of the truncated size plus the margin: size 12.5 with margin 4 gives 16 by
// 16. The pixmap is scaled to fill it.
QLabel* symbolLabel(const QString& symbol, double size, const QColor& color, QWidget* parent, int margin)
{
    auto* label = new QLabel(parent);
    label->setPixmap(OrynSymbols::pixmap(symbol, size, color, 2.0));
    label->setFixedSize(int(size) + margin, int(size) + margin);
    label->setScaledContents(true);
    return label;
}

QPushButton* symbolButton(const QString& symbol, double size, const QColor& color, QWidget* parent)
{
    auto* b = new QPushButton(parent);
    b->setFlat(true);
    b->setIcon(QIcon(OrynSymbols::pixmap(symbol, size, color, 2.0)));
    b->setIconSize(QSize(int(size) + 2, int(size) + 2));
    b->setCursor(Qt::PointingHandCursor);
    styleFlatButton(b, 2);
    return b;
}

// The button is a little wider than high: size 11 gives 21 by 19. iconGrowth enlarges only the
// icon inside, not the button.
QPushButton* iconButton(const QString& symbol, double size, const QColor& color, QWidget* parent, int iconGrowth)
{
    auto* b = new QPushButton(parent);
    b->setFlat(true);
    b->setCursor(Qt::PointingHandCursor);
    b->setIcon(QIcon(OrynSymbols::pixmap(symbol, size, color, 2.0)));
    b->setIconSize(QSize(int(size) + iconGrowth, int(size) + iconGrowth));
    b->setFixedSize(int(size) + 10, int(size) + 8);
    styleFlatButton(b, 0);
    return b;
}

QPushButton* plainButton(const QString& text, double size, const QColor& color, QWidget* parent, int verticalPadding)
{
    auto* b = new QPushButton(text, parent);
    b->setFont(ORYNType::systemFont(size, ORYNFontWeight::regular));
    b->setCursor(Qt::PointingHandCursor);
    b->setFlat(true);
    // The chained arg() call fills %4, the lowest marker still left after the first three,
    // wherever it stands in the text.
    b->setStyleSheet(QStringLiteral("QPushButton{color:%1;background:transparent;border:none;padding:%4px 2px;}"
                                    "QPushButton:pressed{color:%2;}"
                                    "QPushButton:disabled{color:%3;}")
                         .arg(css(color), css(ZODColor::textPrimary()), css(ZODColor::textDisabled()))
                         .arg(verticalPadding));
    return b;
}

QPushButton* secondaryButton(const QString& text, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setFont(ORYNType::systemFont(10, ORYNFontWeight::medium));
    b->setCursor(Qt::PointingHandCursor);
    // Colours go in through name(), which drops alpha, so this button is painted opaque.
    b->setStyleSheet(
        QStringLiteral("QPushButton{color:%1;background:%2;border:none;border-radius:6px;padding:3px 12px;}"
                       "QPushButton:pressed{background:%3;}QPushButton:disabled{color:%4;}")
            .arg(ZODColor::textPrimary().name(), ZODColor::surfaceControl().name(), ZODColor::bgHi().name(),
                 ZODColor::textDisabled().name()));
    return b;
}

QPushButton* borderedButton(const QString& text, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setFont(ORYNType::systemFont(9, ORYNFontWeight::regular));
    b->setCursor(Qt::PointingHandCursor);
    // %3 serves both as the outline and as the pressed fill. The checked rule shows only on a
    // button the caller has made checkable.
    b->setStyleSheet(QStringLiteral("QPushButton{color:%1;background:%2;border:1px solid %3;border-radius:4px;"
                                    "padding:1px 8px;}QPushButton:pressed{background:%3;}"
                                    "QPushButton:checked{color:%4;border-color:%4;}")
                         .arg(ZODColor::textPrimary().name(), ZODColor::bgLift().name(),
                              ZODColor::borderStrong().name(), ZODColor::accent().name()));
    return b;
}

// One text serves both button classes. The last rule hides the small menu arrow of a tool button
// and gives its width back.
QString buttonStyle(const QColor& background, const QColor& foreground, double radius, int vPad, int hPad)
{
    return QStringLiteral("QPushButton, QToolButton { background: %1; color: %2; border: none; border-radius: %3px; "
                          "padding: %4px %5px; } QToolButton::menu-indicator { image: none; width: 0; }")
        .arg(css(background), css(foreground))
        .arg(radius)
        .arg(vPad)
        .arg(hPad);
}

QPushButton* chipButton(const QString& title, const QFont& font, int hPad, int vPad, QWidget* parent)
{
    auto* chip = new QPushButton(title, parent);
    chip->setFont(font);
    chip->setCursor(Qt::PointingHandCursor);
    // The paddings are kept as properties because setChipLook() rewrites the whole style sheet and
    // reads them back each time. The two names must match there.
    chip->setProperty("hPad", hPad);
    chip->setProperty("vPad", vPad);
    return chip;
}

// Meant for chips from chipButton(): on another button the missing properties read as 0 and the
// chip loses its padding. Call it again for each change of look.
void setChipLook(QPushButton* chip, const QColor& textColor, const QColor& fillColor, const QColor& outline)
{
    chip->setStyleSheet(QStringLiteral("QPushButton{background:%1;color:%2;border:1px solid %3;border-radius:4px;"
                                       "padding:%4px %5px;}QPushButton:focus{border-color:%6;}")
                            .arg(css(fillColor), css(textColor), css(outline))
                            .arg(chip->property("vPad").toInt())
                            .arg(chip->property("hPad").toInt())
                            .arg(css(ZODColor::withOpacity(ZODColor::accent(), 0.8))));
}

QLineEdit* entryField(const QString& placeholder, const QFont& font, const QColor& fillColor, bool outlined, int hPad,
                      int vPad, QWidget* parent)
{
    auto* field = new QLineEdit(parent);
    field->setPlaceholderText(placeholder);
    field->setFont(font);
    // Without an outline the border is transparent, not absent, so both kinds of field have the
    // same size.
    const QColor edge = outlined ? ZODColor::withOpacity(ZODColor::accent(), 0.5) : QColor(Qt::transparent);
    field->setStyleSheet(QStringLiteral("QLineEdit{background:%1;color:%2;border:1px solid %3;border-radius:8px;"
                                        "padding:%4px %5px;selection-background-color:%6;}")
                             .arg(css(fillColor), css(ZODColor::textPrimary()), css(edge))
                             .arg(vPad - 1)
                             .arg(hPad - 1)
                             .arg(css(ZODColor::withOpacity(ZODColor::accent(), 0.45))));
    QPalette pal = field->palette();
    pal.setColor(QPalette::PlaceholderText, ZODColor::textDisabled());
    field->setPalette(pal);
    return field;
}

// The row comes back without a parent, so the caller must add it to a layout. The given parent
// owns the buttons and is also the context of both connections, so it must not be null.
PanelFootButtons footButtons(const QString& applyTitle, std::function<void()> onCancel, std::function<void()> onApply,
                             QWidget* parent)
{
    PanelFootButtons f;
    f.row = new QHBoxLayout;
    f.cancel = plainButton(QStringLiteral("Cancel"), 12, ZODColor::textSecondary(), parent, 4);
    f.apply = prominentButton(applyTitle, parent, ButtonSize::large);
    // Neither button takes the keyboard focus, so a click leaves it in the sheet's field.
    f.cancel->setFocusPolicy(Qt::NoFocus);
    f.apply->setFocusPolicy(Qt::NoFocus);
    QObject::connect(f.cancel, &QPushButton::clicked, parent, [onCancel = std::move(onCancel)] {
        // An empty callback is allowed: the click then does nothing.
        if (onCancel)
            onCancel();
    });
    QObject::connect(f.apply, &QPushButton::clicked, parent, [onApply = std::move(onApply)] {
        if (onApply)
            onApply();
    });
    f.row->addWidget(f.cancel);
    f.row->addStretch(1);
    f.row->addWidget(f.apply);
    return f;
}

QComboBox* picker(const QStringList& items, double size, QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->addItems(items);
    box->setFont(ORYNType::systemFont(size, ORYNFontWeight::regular));
    decorate(box);
    return box;
}

// Builds one sheet for a whole panel. The text size is cut to whole pixels, so 10.5 gives 10px.
// Most colours go in through name() and lose their alpha.
QString controlStyleSheet(double textSize)
{
    const QString text = ZODColor::textPrimary().name();
    const QString secondary = ZODColor::textSecondary().name();
    const QString control = ZODColor::bgLift().name();
    const QString border = ZODColor::border().name();
    const QString accent = ZODColor::accent().name();
    const QString disabled = ZODColor::textDisabled().name();
    const QString px = QString::number(int(textSize));
    const QColor a = ZODColor::accent();
    // Alpha is given here on the 0 to 255 scale, so 90 is about 35 percent. It fills a segment
    // that is checked but disabled.
    const QString mutedAccent = QStringLiteral("rgba(%1,%2,%3,90)").arg(a.red()).arg(a.green()).arg(a.blue());
    // The platform arrows are drawn by decorate() as theme symbols.
    return QStringLiteral(
               "QComboBox{color:%1;background:%3;border:1px solid %4;border-radius:4px;padding:1px 20px 1px 6px;"
               "font-size:%7px;min-height:16px;}"
               "QComboBox::drop-down{border:none;width:18px;}"
               "QComboBox::down-arrow{image:none;}"
               "QComboBox QAbstractItemView{color:%1;background:%3;selection-background-color:%5;"
               "border:1px solid %4;}"
               "QCheckBox{color:%1;font-size:%7px;spacing:6px;}"
               "QCheckBox::indicator{width:12px;height:12px;border:1px solid %4;border-radius:3px;background:%3;}"
               "QCheckBox::indicator:checked{background:%5;border-color:%5;image:url(%10);}"
               "QAbstractSpinBox{color:%1;background:%3;border:1px solid %4;border-radius:4px;"
               "padding:1px 18px 1px 6px;font-size:%7px;min-height:16px;}"
               "QLineEdit{color:%1;background:%3;border:1px solid %4;border-radius:4px;padding:1px 4px;"
               "font-size:%7px;min-height:16px;}"
               "QToolButton{color:%2;background:%3;border:1px solid %4;padding:1px 6px;font-size:9px;}"
               "QToolButton:checked{color:%1;background:%5;border-color:%5;}"
               "QToolButton#stepperArrow{background:transparent;border:none;padding:0;}"
               "QToolButton:disabled, QComboBox:disabled, QCheckBox:disabled, QAbstractSpinBox:disabled,"
               "QLineEdit:disabled{color:%6;}"
               // A chosen segment stays legible while its section is switched off.
               "QToolButton:checked:disabled{color:%2;background:%9;border-color:%9;}"
               "QScrollArea{background:transparent;border:none;}"
               "QWidget#panelScrollContent,QWidget#qt_scrollarea_viewport{background:%8;}"
               "QScrollBar:vertical{background:transparent;width:8px;}"
               "QScrollBar::handle:vertical{background:%4;border-radius:3px;min-height:20px;}"
               "QScrollBar::add-line:vertical,QScrollBar::sub-line:vertical{height:0;}")
        .arg(text, secondary, control, border, accent, disabled, px, ZODColor::bgDeep().name(), mutedAccent)
        .arg(ThemeImages::checkMark());
}

// Puts a layout on the combo box itself, so call it once per box. The chevron stands in the space
// that the wider right padding of controlStyleSheet() keeps free of text.
void decorate(QComboBox* picker)
{
    auto* layout = new QHBoxLayout(picker);
    layout->setContentsMargins(0, 0, 6, 0);
    layout->addStretch(1);
    auto* chevron = new SymbolView(QStringLiteral("chevron.up.chevron.down"), 9, ZODColor::textSecondary(), picker);
    // Lets a press on the chevron through to the combo box, which then opens as usual.
    chevron->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(chevron);
}

// Replaces the platform's step buttons with two small ones. Each is 14 wide and the margin is 3,
// so they take 17 of the 18px right padding that controlStyleSheet() gives spin boxes. Like the
// combo box form, it is meant to run once per control.
void decorate(QAbstractSpinBox* stepper)
{
    stepper->setButtonSymbols(QAbstractSpinBox::NoButtons);
    auto* layout = new QHBoxLayout(stepper);
    layout->setContentsMargins(0, 0, 3, 0);
    layout->setSpacing(0);
    layout->addStretch(1);
    auto* arrows = new QVBoxLayout;
    arrows->setSpacing(0);
    // Up comes first, so it ends up above down in the column.
    for (const bool up : {true, false}) {
        auto* b = new QToolButton(stepper);
        // The rule for this name in controlStyleSheet() removes the fill, border and padding that
        // other tool buttons get; without it they would be drawn as ordinary small buttons.
        b->setObjectName(QStringLiteral("stepperArrow"));
        b->setIcon(QIcon(OrynSymbols::pixmap(up ? QStringLiteral("chevron.up") : QStringLiteral("chevron.down"), 8,
                                             ZODColor::textSecondary(), 2.0)));
        b->setIconSize(QSize(8, 8));
        b->setFixedSize(14, 9);
        // Holding an arrow down sends clicked again and again, so the value keeps stepping.
        b->setAutoRepeat(true);
        b->setCursor(Qt::ArrowCursor);
        QObject::connect(b, &QToolButton::clicked, stepper,
                         [stepper, up] { up ? stepper->stepUp() : stepper->stepDown(); });
        arrows->addWidget(b);
    }
    layout->addLayout(arrows);
}

QString accentSliderStyleSheet()
{
    return tintedSliderStyleSheet(ZODColor::accent());
}

// The handle reaches 5px past the 3px groove on both sides, so it is 13px high and 12px wide, and
// the 6px radius makes it look round. The part already passed takes the tint.
QString tintedSliderStyleSheet(const QColor& tint)
{
    return QStringLiteral("QSlider::groove:horizontal{height:3px;background:%1;border-radius:1px;}"
                          "QSlider::sub-page:horizontal{background:%2;border-radius:1px;}"
                          "QSlider::handle:horizontal{background:%3;width:12px;margin:-5px 0;border-radius:6px;}")
        .arg(ZODColor::bgHi().name(), tint.name(), ZODColor::textPrimary().name());
}

QProgressBar* progressLine(int width, QWidget* parent)
{
    auto* line = new QProgressBar(parent);
    // Progress is set in thousandths: a quarter done is 250.
    line->setRange(0, 1000);
    line->setTextVisible(false);
    line->setFixedSize(width, 4);
    styleProgressBar(line, ZODColor::bgLift(), ZODColor::accent());
    return line;
}

// The bar, text and button are children of the returned widget and go with it. The text starts
// empty and the button is not connected; both are left to the caller. The stretches at the two
// ends centre the group in height.
PanelProgressLine progressWithCancel(int width, QWidget* parent)
{
    PanelProgressLine p;
    p.widget = new QWidget(parent);
    auto* layout = new QVBoxLayout(p.widget);
    layout->setSpacing(8);
    layout->addStretch(1);
    p.bar = progressLine(width, p.widget);
    layout->addWidget(p.bar, 0, Qt::AlignCenter);
    p.text = label(QString(), 10, ORYNFontWeight::regular, ZODColor::textSecondary(), false, p.widget);
    layout->addWidget(p.text, 0, Qt::AlignCenter);
    p.cancel = plainButton(QStringLiteral("Cancel"), 10, ZODColor::accent(), p.widget);
    p.cancel->setObjectName(QStringLiteral("cancelButton"));
    layout->addWidget(p.cancel, 0, Qt::AlignCenter);
    layout->addStretch(1);
    return p;
}

// Always writes a point as the decimal separator, whatever the user's locale: 3.14159 with two
// decimals gives 3.14.
QString fixed(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}

QString signedFixed(double value, int decimals)
{
    const QString text = QString::number(value, 'f', decimals);
    return value >= 0 || text.startsWith(QLatin1Char('-')) ? (value >= 0 ? QStringLiteral("+") + text : text) : text;
}

} // namespace oryn::PanelKit
