#include "Views/Panels/Timeline/MultipleSelection/ORYNMultipleSelectionPanel.h"
#include "Core/Store/TimelineTools/MultipleSelectionStore.h"
#include "Panels/PanelContext.h"
#include "Panels/PanelRegistry.h"

ORYN_PANEL_FACTORY(ORYNMultipleSelectionPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showMultipleSelectionPanel"), [](const PanelContext& c) -> QWidget* {
        return new ORYNMultipleSelectionPanel(std::make_unique<MultipleSelectionStore>(c.store));
    });
}
