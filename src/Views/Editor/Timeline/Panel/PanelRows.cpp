#include "Views/Editor/Timeline/Panel/PanelRows.h"

#include "Core/Style/ZODColor.h"
#include "Views/Components/PanelKit.h"

#include <QLabel>

namespace oryn::PanelRows {

QWidget* sectionTitle(const QString& text, QMargins padding)
{
    auto* l = PanelKit::label(text, 9, ORYNFontWeight::semibold, ZODColor::textDisabled());
    l->setContentsMargins(padding);
    return l;
}

PanelButtonLook row(const QString& symbol, double symbolSize, const QColor& symbolColor, const QString& label)
{
    PanelButtonLook look;
    look.symbol = symbol;
    look.symbolSize = symbolSize;
    look.symbolColor = symbolColor;
    look.symbolFrame = 16;
    look.leading = true;
    look.text = label;
    look.textSize = 11;
    look.textColor = ZODColor::textPrimary();
    look.padding = {12, 4, 12, 4};
    look.spacing = 8;
    look.radius = 0;
    return look;
}

} // namespace oryn::PanelRows
