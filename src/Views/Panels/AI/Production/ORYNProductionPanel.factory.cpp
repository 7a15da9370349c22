/*
 * Attaches the panel's constructor to the descriptor's flag, taking the store and jobs from the
 * context and the director and client from their shared instances.
 */
#include "Views/Panels/AI/Production/ORYNProductionPanel.h"
#include "AI/Director/AIDirector.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "Creator/ChannelReferenceClient.h"

ORYN_PANEL_FACTORY(ORYNProductionPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showProductionPanel"), [](const PanelContext& c) -> QWidget* {
        return new ORYNProductionPanel(&c.store, AIDirector::shared(), ChannelReferenceClient::shared(), &c.jobs);
    });
}
