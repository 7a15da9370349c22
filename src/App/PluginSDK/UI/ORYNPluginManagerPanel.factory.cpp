#include "App/PluginSDK/UI/ORYNPluginManagerPanel.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "App/PluginSDK/PluginRegistry.h"

ORYN_PANEL_FACTORY(ORYNPluginManagerPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showPluginManagerPanel"), [](const PanelContext&) -> QWidget* {
        return new ORYNPluginManagerPanel(PluginRegistry::shared());
    });
}
