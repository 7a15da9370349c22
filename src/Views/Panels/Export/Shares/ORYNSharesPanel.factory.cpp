#include "Views/Panels/Export/Shares/ORYNSharesPanel.h"
#include "Export/SharesModel.h"
#include "Panels/PanelContext.h"
#include "Panels/PanelRegistry.h"

ORYN_PANEL_FACTORY(ORYNSharesPanel)
{
    registry.attachFactory(QStringLiteral("showSharesPanel"), [](const oryn::PanelContext& c) -> QWidget* {
        return new oryn::ORYNSharesPanel(oryn::SharesModel::shared(&oryn::ORYNSharesPanel::composeMail), c.store);
    });
}
