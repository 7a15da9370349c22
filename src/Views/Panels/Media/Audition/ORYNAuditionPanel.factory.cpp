#include "Views/Panels/Media/Audition/ORYNAuditionPanel.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "Core/Store/Auditions/AuditionPanelModel.h"

ORYN_PANEL_FACTORY(ORYNAuditionPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showAuditionPanel"), [](const PanelContext& c) -> QWidget* {
        return new ORYNAuditionPanel(std::make_unique<AuditionPanelModel>(c.store, c.scheduler));
    });
}
