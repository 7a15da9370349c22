/*
 * Attaches a factory under the flag the descriptor declares; each call builds a new panel on the
 * context's store with its own fresh SceneOrganizerStore.
 */
#include "Views/Panels/Organization/SceneOrganizer/ORYNSceneOrganizer.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "Core/Store/Organization/SceneOrganizerStore.h"

ORYN_PANEL_FACTORY(ORYNSceneOrganizer)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showSceneOrganizerPanel"), [](const PanelContext& c) -> QWidget* {
        return new ORYNSceneOrganizer(c.store, std::make_unique<SceneOrganizerStore>());
    });
}
