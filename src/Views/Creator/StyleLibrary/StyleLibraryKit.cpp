/*
 * Makes the small labels, pill buttons and busy bars that the style library's views share. The
 * functions keep no state of their own, and each new widget goes to the parent passed in.
 * pillButton sets only what stays fixed and leaves the rest to setPillLook, so a button restyled
 * later goes through the same code as a new one.
 */
#include "Views/Creator/StyleLibrary/StyleLibraryKit.h"

#include "Core/Style/ORYNType.h"
#include "Core/Style/ZODColor.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace oryn::StyleLibraryKit {

QLabel* symbolLabel(const QString& symbol, double size, const QColor& color, QWidget* parent)
{
    auto* label = new QLabel(parent);
    QPixmap pixmap = OrynSymbols::pixmap(symbol, size, color, 2.0);
    pixmap.setDevicePixelRatio(2.0);
    label->setPixmap(pixmap);
    label->setAttribute(Qt::WA_TranslucentBackground);
    return label;
}

// Replaces the whole look, so callers must pass all the values again, including those that stay
// the same.
void setPillLook(QPushButton* button, const QString& text, const QString& symbol, double size, const QColor& foreground,
                 const QColor& fill, const QColor& outline, int hPad, int vPad)
{
    button->setText(text);
    if (symbol.isEmpty()) {
        // A null icon removes the symbol left by an earlier look.
        button->setIcon(QIcon());
    } else {
        QIcon icon;
        icon.addPixmap(OrynSymbols::pixmap(symbol, size, foreground, 2.0), QIcon::Normal);
        icon.addPixmap(OrynSymbols::pixmap(symbol, size, ZODColor::textDisabled(), 2.0), QIcon::Disabled);
        button->setIcon(icon);
        // The icon box is one pixel larger than the whole part of the size: 11 gives 12 by 12.
        button->setIconSize(QSize(int(size) + 1, int(size) + 1));
    }
    button->setFont(ORYNType::systemFont(size, ORYNFontWeight::semibold));
    // A fully transparent outline means no edge at all, rather than an invisible one that is 1
    // pixel wide.
    const PanelKit::SheetEdge border =
        outline.alpha() == 0 ? PanelKit::SheetEdge::nothing() : PanelKit::SheetEdge(1, outline);
    // The disabled opacity scales with the fill's own: an opaque fill gets 0.35, one at 0.5 gets
    // 0.175, and a transparent one stays transparent.
    PanelKit::styleLook(
        button,
        {.normal = {.text = foreground, .fill = fill, .edge = border, .radius = 8, .padding = {vPad, hPad}},
         .disabled = PanelKit::SheetBox{.text = ZODColor::textDisabled(),
                                        .fill = ZODColor::withOpacity(fill, fill.alphaF() * 0.35)}});
}

QPushButton* pillButton(const QString& text, const QString& symbol, double size, const QColor& foreground,
                        const QColor& fill, QWidget* parent, const QColor& outline, int hPad, int vPad)
{
    auto* button = new QPushButton(parent);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    setPillLook(button, text, symbol, size, foreground, fill, outline, hPad, vPad);
    return button;
}

QLabel* caption(const QString& text, QWidget* parent)
{
    QLabel* label = PanelKit::label(text, 9, ORYNFontWeight::semibold, ZODColor::textSecondary(), false, parent);
    QFont font = label->font();
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.5);
    label->setFont(font);
    return label;
}

QWidget* busyBar(const QColor& tint, QWidget* parent)
{
    auto* bar = new QProgressBar(parent);
    // An equal minimum and maximum of 0 puts QProgressBar in its busy mode, which shows movement
    // instead of a percentage.
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setFixedSize(36, 4);
    PanelKit::styleProgressBar(bar, ZODColor::bgHover(), tint);
    return bar;
}

} // namespace oryn::StyleLibraryKit
