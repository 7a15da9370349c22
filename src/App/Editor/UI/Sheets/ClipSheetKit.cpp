/*
 * Builds the labels, fields, buttons and rows that the clip and project sheets are put together
 * from. Widgets are created under the given parent, while the rows come back as layouts without a
 * parent, which the caller must add to its own. Style sheets get their theme colours through
 * css(). A chip is made in two steps: chipButton() stores its padding on the widget, and
 * setChipLook() reads it back whenever the colours change.
 */
#include "App/Editor/UI/Sheets/ClipSheetKit.h"

#include "Core/Style/ORYNType.h"
#include "Core/Style/ZODColor.h"
#include "Theme/OrynIcons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace oryn::clipsheetkit {

// Writes the channels as 0 to 255 and the opacity as a fraction with three decimals: opaque red
// gives "rgba(255,0,0,1.000)".
QString css(const QColor& color)
{
    return QStringLiteral("rgba(%1,%2,%3,%4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(QString::number(color.alphaF(), 'f', 3));
}

QLabel* text(const QString& content, const QFont& font, const QColor& color, QWidget* parent)
{
    auto* label = new QLabel(content, parent);
    // Set explicitly because QLabel otherwise detects rich text by itself, and a clip named
    // "<b>x</b>" would lose its tags and turn bold.
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, color);
    label->setPalette(pal);
    return label;
}

QHBoxLayout* header(const QString& symbol, double symbolSize, const QString& title, double titleSize, QWidget* parent,
                    bool stretch)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new SymbolView(symbol, symbolSize, ZODColor::accent(), parent));
    row->addWidget(
        text(title, ORYNType::systemFont(titleSize, ORYNFontWeight::semibold), ZODColor::textPrimary(), parent));
    // Pass false when the caller adds its own items and spacing; otherwise whatever is added later
    // lands after the stretch, at the right edge.
    if (stretch)
        row->addStretch(1);
    return row;
}

QLineEdit* entryField(const QString& placeholder, const QFont& font, const QColor& fill, bool outlined, int hPad,
                      int vPad, QWidget* parent)
{
    auto* field = new QLineEdit(parent);
    field->setPlaceholderText(placeholder);
    field->setFont(font);
    // An entry without an outline still has its 1-pixel border, only transparent, so both kinds
    // have the same size.
    const QColor edge = outlined ? ZODColor::withOpacity(ZODColor::accent(), 0.5) : QColor(Qt::transparent);
    // The border takes one pixel on each side, so the padding is one less than asked. With hPad 12
    // and vPad 8 the padding is 7 and 11 pixels, and the text sits 8 and 12 from the outer edge.
    // Both pads should be at least 1.
    field->setStyleSheet(QStringLiteral("QLineEdit{background:%1;color:%2;border:1px solid %3;border-radius:8px;"
                                        "padding:%4px %5px;selection-background-color:%6;}")
                             .arg(css(fill), css(ZODColor::textPrimary()), css(edge))
                             .arg(vPad - 1)
                             .arg(hPad - 1)
                             .arg(css(ZODColor::withOpacity(ZODColor::accent(), 0.45))));
    // The placeholder colour goes through the palette because the style sheet above sets only the
    // colour of entered text.
    QPalette pal = field->palette();
    pal.setColor(QPalette::PlaceholderText, ZODColor::textDisabled());
    field->setPalette(pal);
    return field;
}

QPushButton* prominentButton(const QString& title, QWidget* parent)
{
    auto* button = new QPushButton(title, parent);
    button->setFont(ORYNType::systemFont(12, ORYNFontWeight::semibold));
    button->setCursor(Qt::PointingHandCursor);
    // Pressing divides the accent's brightness by 1.2, as darker(120) does; disabling keeps the
    // accent at 0.3 opacity with the disabled text colour.
    button->setStyleSheet(
        QStringLiteral("QPushButton{background:%1;color:white;border:none;border-radius:6px;padding:5px 16px;}"
                       "QPushButton:pressed{background:%2;}"
                       "QPushButton:disabled{background:%3;color:%4;}")
            .arg(css(ZODColor::accent()), css(ZODColor::accent().darker(120)),
                 css(ZODColor::withOpacity(ZODColor::accent(), 0.3)), css(ZODColor::textDisabled())));
    return button;
}

QPushButton* plainButton(const QString& title, double size, const QColor& color, QWidget* parent)
{
    auto* button = new QPushButton(title, parent);
    button->setFont(ORYNType::systemFont(size));
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QPushButton{background:transparent;color:%1;border:none;padding:4px 2px;}"
                                         "QPushButton:pressed{color:%2;}")
                              .arg(css(color), css(ZODColor::textPrimary())));
    return button;
}

QPushButton* chipButton(const QString& title, const QFont& font, int hPad, int vPad, QWidget* parent)
{
    auto* chip = new QPushButton(title, parent);
    chip->setFont(font);
    chip->setCursor(Qt::PointingHandCursor);
    // Kept as dynamic properties because each setChipLook() call replaces the whole style sheet
    // and has to write the padding again.
    chip->setProperty("hPad", hPad);
    chip->setProperty("vPad", vPad);
    return chip;
}

// Can be called repeatedly to recolour a chip, for instance when its selection changes. The chip
// should come from chipButton(): on another button the missing properties read as 0 and the
// padding vanishes. The padding lies inside the 1-pixel border, so pads of 4 and 2 put the text 5
// and 3 pixels from the edge.
void setChipLook(QPushButton* chip, const QColor& textColor, const QColor& fill, const QColor& outline)
{
    chip->setStyleSheet(QStringLiteral("QPushButton{background:%1;color:%2;border:1px solid %3;border-radius:4px;"
                                       "padding:%4px %5px;}QPushButton:focus{border-color:%6;}")
                            .arg(css(fill), css(textColor), css(outline))
                            .arg(chip->property("vPad").toInt())
                            .arg(chip->property("hPad").toInt())
                            .arg(css(ZODColor::withOpacity(ZODColor::accent(), 0.8))));
}

QWidget* divider(const QColor& color, QWidget* parent)
{
    auto* line = new QWidget(parent);
    line->setFixedHeight(1);
    // Styled, so it draws inside parents that carry a style sheet too.
    line->setAttribute(Qt::WA_StyledBackground);
    line->setStyleSheet(QStringLiteral("background:%1;").arg(css(color)));
    return line;
}

FootButtons footButtons(const QString& applyTitle, std::function<void()> onCancel, std::function<void()> onApply,
                        QWidget* parent)
{
    FootButtons f;
    f.row = new QHBoxLayout;
    f.cancel = plainButton(QStringLiteral("Cancel"), 12, ZODColor::textSecondary(), parent);
    f.apply = prominentButton(applyTitle, parent);
    // With focus refused, a click on either button leaves the keyboard with the entry field.
    f.cancel->setFocusPolicy(Qt::NoFocus);
    f.apply->setFocusPolicy(Qt::NoFocus);
    // `parent` is the context object of both connections, so it must not be null, and the
    // callbacks are dropped when it is destroyed. An empty callback makes the click do nothing.
    QObject::connect(f.cancel, &QPushButton::clicked, parent, [onCancel = std::move(onCancel)] {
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

} // namespace oryn::clipsheetkit
