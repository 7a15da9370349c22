#include "Views/Components/PanelKitPartLooks.h"

#include "Theme/ThemeImages.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QMetaObject>

namespace oryn::PanelKitPartLooks {

using PanelKitLooks::lookSheet;
using PanelKitLooks::ownTypeSelector;
using PanelKitLooks::SheetEdge;
using PanelKitLooks::typeSelector;

QString indicatorSheet(const QMetaObject& type, const SheetLook& look, IndicatorMark mark)
{
    const QString indicator = typeSelector(type) + QStringLiteral("::indicator");
    QString sheet = lookSheet({indicator}, look);
    if (mark == IndicatorMark::check)
        sheet += indicator + QStringLiteral(":checked{image:url(%1);}").arg(ThemeImages::checkMark());
    return sheet;
}

void styleIndicatorLabel(QAbstractButton* box, const SheetLook& look, int gap)
{
    const QString type = ownTypeSelector(box);
    PanelKitLooks::setSheet(box, lookSheet({type}, look) + type + QStringLiteral("{spacing:%1px;}").arg(gap));
}

void stylePicker(QComboBox* picker, const PickerLook& look)
{
    const QString type = ownTypeSelector(picker);
    SheetLook own{.normal = look.box};
    if (look.focusEdge)
        own.focus = SheetBox{.edgeColour = *look.focusEdge};
    PanelKitLooks::setSheet(picker,
                            lookSheet({type}, own)
                                + lookSheet({type + QStringLiteral("::drop-down")},
                                            {.normal = {.edge = SheetEdge::nothing(), .width = look.dropDownWidth}})
                                + (look.platformArrow ? QString() : type + QStringLiteral("::down-arrow{image:none;}"))
                                + lookSheet({type + QStringLiteral(" QAbstractItemView")}, {.normal = look.list}));
}

void styleTrailingInset(QWidget* widget, int px)
{
    PanelKitLooks::setSheet(widget, ownTypeSelector(widget) + QStringLiteral("{padding-right:%1px;}").arg(px));
}

void styleBlendedBackground(QWidget* widget, const SheetColour& from, const SheetColour& to, double radius)
{
    const QString type = ownTypeSelector(widget);
    PanelKitLooks::setSheet(widget,
                            lookSheet({type}, {.normal = {.radius = radius}}) + type
                                + QStringLiteral("{background:qlineargradient(x1:0,y1:0,x2:1,y2:1,"
                                                 "stop:0 %1,stop:1 %2);}")
                                      .arg(from.text(), to.text()));
}

SheetLook chipLook(const QColor& fill, const QColor& text, const ChipType& type)
{
    return {.normal = {.text = text,
                       .fill = fill,
                       .edge = PanelKitLooks::SheetEdge::nothing(),
                       .radius = 8,
                       .padding = type.padding,
                       .fontPx = type.fontPx,
                       .weight = type.weight}};
}

} // namespace oryn::PanelKitPartLooks
