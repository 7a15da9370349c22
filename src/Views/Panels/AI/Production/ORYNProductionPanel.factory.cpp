#include "Views/Panels/AI/Production/ORYNProductionPanel.h"
#include "AI/Director/AIDirector.h"
#include "Creator/ChannelReferenceClient.h"
#include "Panels/PanelContext.h"
#include "Panels/PanelRegistry.h"

ORYN_PANEL_FACTORY(ORYNProductionPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showProductionPanel"), [](const PanelContext& c) -> QWidget* {
        return new ORYNProductionPanel(&c.store, AIDirector::shared(), ChannelReferenceClient::shared(), &c.jobs);
    });
}
