#include "Views/Creator/DashboardButtonStyles.h"

#include "Core/Style/ZODColor.h"
#include "Views/Components/PanelKit.h"

#include <QPushButton>

namespace oryn::DashboardButtonStyles {

namespace {

void apply(QPushButton* button, const QColor& text, int weight, double fill, double pressedFill)
{
    const QColor& accent = ZODColor::primary();
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: 8px; "
                       "padding: 8px 12px; font-size: 11px; font-weight: %3; }"
                       " QPushButton:pressed { background: %4; }"
                       " QPushButton:disabled { color: %5; }")
            .arg(PanelKit::css(ZODColor::withOpacity(accent, fill)), PanelKit::css(text))
            .arg(weight)
            .arg(PanelKit::css(ZODColor::withOpacity(accent, pressedFill)), PanelKit::css(ZODColor::textDisabled())));
}

} // namespace

void applyPrimary(QPushButton* button)
{
    apply(button, ZODColor::textPrimary(), 600, 1.0, 0.75);
}

void applySecondary(QPushButton* button)
{
    apply(button, ZODColor::primary(), 400, 0.1, 0.15);
}

} // namespace oryn::DashboardButtonStyles
