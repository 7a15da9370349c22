/*
 * Attaches the function that creates the panel, under the same flag its descriptor declares.
 */
#include "Views/Panels/Captions/SubtitleStyles/ORYNSubtitleStylesPanel.h"
#include "Actions/Handlers/SubtitleStyleHandler.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_FACTORY(ORYNSubtitleStylesPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showSubtitleStylesPanel"), [](const PanelContext& c) -> QWidget* {
        // Copied because the callback outlives the context reference; apply() is called at each
        // click, not when the panel is built.
        const auto apply = c.apply;
        return new ORYNSubtitleStylesPanel(
            [apply](const SubtitleStyleConfig& config) { SubtitleStyleHandler::applyConfigToAll(apply(), config); });
    });
}
