/*
 * Attaches the function that builds the style editor to its panel flag. The two apply buttons get
 * callbacks made by one helper, which differ only in the handler function that writes the style.
 */
#include "Views/Panels/Captions/SubtitleStyleEditor/ORYNSubtitleStyleEditor.h"
#include "Actions/Apply/PanelApply.h"
#include "Actions/Handlers/SubtitleStyleHandler.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "Platform/Foundation/UserDefaults.h"

ORYN_PANEL_FACTORY(ORYNSubtitleStyleEditor)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showSubtitleStylePanel"), [](const PanelContext& c) -> QWidget* {
        // Copied because the callbacks outlive this call and its context reference.
        const auto apply = c.apply;
        const QString flag = c.flag;
        // Each closes the panel only when the style was written.
        const auto then = [apply, flag](bool (*write)(const PanelApplyContext&, const SubtitleStyle&)) {
            return [apply, flag, write](const SubtitleStyle& style) {
                // Fetched at each click, so the write targets the editor's state at that time. A
                // false result leaves the panel open.
                const PanelApplyContext context = apply();
                if (write(context, style))
                    PanelApply::close(context, flag);
            };
        };
        return new ORYNSubtitleStyleEditor(&c.store, UserDefaults::shared(), then(&SubtitleStyleHandler::applyGlobal),
                                           then(&SubtitleStyleHandler::applyToSelected));
    });
}
