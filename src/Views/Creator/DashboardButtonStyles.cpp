/*
 * Gives the dashboard's buttons two looks from one shared shape, which differ in text colour,
 * weight and the strength of the accent behind them.
 */
#include "Views/Creator/DashboardButtonStyles.h"

#include "Core/Style/ZODColor.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"

#include <QPushButton>

namespace oryn::DashboardButtonStyles {

namespace {

// Both fills are opacities of the accent colour from 0 to 1. The pressed and disabled boxes name
// just what changes, the fill or the text colour.
void apply(QPushButton* button, const QColor& text, int weight, double fill, double pressedFill)
{
    const QColor& accent = ZODColor::primary();
    button->setCursor(Qt::PointingHandCursor);
    PanelKit::styleLook(button,
                        {.normal = {.text = text,
                                    .fill = ZODColor::withOpacity(accent, fill),
                                    .edge = PanelKit::SheetEdge::nothing(),
                                    .radius = 8,
                                    .padding = {8, 12},
                                    .fontPx = 11,
                                    .weight = weight},
                         .pressed = PanelKit::SheetBox{.fill = ZODColor::withOpacity(accent, pressedFill)},
                         .disabled = PanelKit::SheetBox{.text = ZODColor::textDisabled()}});
}

} // namespace

void applyPrimary(QPushButton* button)
{
    // Pressing fades the solid accent to three quarters.
    apply(button, ZODColor::textPrimary(), 600, 1.0, 0.75);
}

void applySecondary(QPushButton* button)
{
    // Here pressing strengthens the tint, from 0.1 to 0.15, as a fainter one would hardly show.
    apply(button, ZODColor::primary(), 400, 0.1, 0.15);
}

} // namespace oryn::DashboardButtonStyles
