/*
 * Attaches the function that creates the panel under the descriptor's flag; each call makes a new
 * panel with its own ClipInfoStore over the context's store.
 */
#include "Views/Panels/Organization/ClipInfo/ORYNClipInfoPanel.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "Core/Store/ClipMetadata/ClipInfoStore.h"

ORYN_PANEL_FACTORY(ORYNClipInfoPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showClipInfoPanel"), [](const PanelContext& c) -> QWidget* {
        return new ORYNClipInfoPanel(std::make_unique<ClipInfoStore>(c.store));
    });
}
