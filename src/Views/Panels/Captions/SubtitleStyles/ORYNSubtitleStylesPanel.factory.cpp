#include "Views/Panels/Captions/SubtitleStyles/ORYNSubtitleStylesPanel.h"
#include "Panels/PanelContext.h"
#include "Panels/PanelRegistry.h"
#include "Panels/SubtitleStyleHandler.h"

ORYN_PANEL_FACTORY(ORYNSubtitleStylesPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showSubtitleStylesPanel"), [](const PanelContext& c) -> QWidget* {
        const auto apply = c.apply;
        return new ORYNSubtitleStylesPanel(
            [apply](const SubtitleStyleConfig& config) { SubtitleStyleHandler::applyConfigToAll(apply(), config); });
    });
}
