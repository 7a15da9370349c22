#include "App/PluginSDK/UI/ORYNPluginManagerPanel.h"
#include "App/PluginSDK/PluginRegistry.h"
#include "Panels/PanelContext.h"
#include "Panels/PanelRegistry.h"

ORYN_PANEL_FACTORY(ORYNPluginManagerPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showPluginManagerPanel"), [](const PanelContext&) -> QWidget* {
        return new ORYNPluginManagerPanel(PluginRegistry::shared());
    });
}
