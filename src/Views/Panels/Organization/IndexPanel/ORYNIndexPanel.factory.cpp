#include "Views/Panels/Organization/IndexPanel/ORYNIndexPanel.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "Core/Store/ClipMetadata/IndexPanelStore.h"

ORYN_PANEL_FACTORY(ORYNIndexPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showIndexPanel"), [](const PanelContext& c) -> QWidget* {
        return new ORYNIndexPanel(std::make_unique<IndexPanelStore>(&c.store));
    });
}
