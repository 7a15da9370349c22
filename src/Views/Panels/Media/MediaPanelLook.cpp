/*
 * Builds and recolours small widgets through palettes and PanelKit styling. It keeps no state, and
 * a widget made here goes to the parent passed in.
 */
#include "Views/Panels/Media/MediaPanelLook.h"

#include "Core/Style/ZODColor.h"
#include "Views/Components/PanelKit.h"

#include <QLabel>
#include <QPalette>

namespace oryn::MediaPanelLook {

void tint(QLabel* label, const QColor& color)
{
    // Both text roles change on a copy of the palette, so the label's other colour roles stay as
    // they were.
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, color);
    pal.setColor(QPalette::Text, color);
    label->setPalette(pal);
}

QWidget* dot(const QColor& color, QWidget* parent, int side)
{
    auto* d = new QWidget(parent);
    d->setFixedSize(side, side);
    d->setAttribute(Qt::WA_StyledBackground);
    // The corner radius is half the side in whole numbers: the default side of 7 gives 3.
    PanelKit::styleRoundedBackground(d, color, side / 2);
    return d;
}

QLabel* badge(const QString& text, const QColor& color, double size, QWidget* parent)
{
    QLabel* label = PanelKit::label(text, size, ORYNFontWeight::bold, color, false, parent);
    PanelKit::styleLabelBadge(label, ZODColor::withOpacity(color, 0.12), 4, 2, 4);
    return label;
}

} // namespace oryn::MediaPanelLook
