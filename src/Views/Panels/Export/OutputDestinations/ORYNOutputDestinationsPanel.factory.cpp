/*
 * Attaches the function that builds the Output Destinations panel. A call makes a new store over
 * the shared user defaults and render queue, and the panel takes ownership of it.
 */
#include "Views/Panels/Export/OutputDestinations/ORYNOutputDestinationsPanel.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "Core/Services/RenderQueue.h"
#include "Export/OutputDestinationsStore.h"
#include "Platform/Foundation/UserDefaults.h"

ORYN_PANEL_FACTORY(ORYNOutputDestinationsPanel)
{
    registry.attachFactory(QStringLiteral("showOutputDestinationsPanel"), [](const oryn::PanelContext&) -> QWidget* {
        return new oryn::ORYNOutputDestinationsPanel(
            new oryn::OutputDestinationsStore(oryn::UserDefaults::shared(), &oryn::RenderQueue::shared()));
    });
}
