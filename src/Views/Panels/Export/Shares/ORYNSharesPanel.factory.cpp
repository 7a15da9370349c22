/*
 * Attaches the factory that builds a new Shares panel over the shared model, handing that model
 * composeMail as its mail function.
 */
#include "Views/Panels/Export/Shares/ORYNSharesPanel.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "Export/SharesModel.h"

ORYN_PANEL_FACTORY(ORYNSharesPanel)
{
    registry.attachFactory(QStringLiteral("showSharesPanel"), [](const oryn::PanelContext& c) -> QWidget* {
        return new oryn::ORYNSharesPanel(oryn::SharesModel::shared(&oryn::ORYNSharesPanel::composeMail), c.store);
    });
}
