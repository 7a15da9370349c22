/*
 * Attaches, under the flag the descriptor declares, a function that builds the panel on the
 * context's store, without a parent.
 */
#include "Views/Panels/Audio/EffectChain/ORYNAudioEffectChainPanel.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_FACTORY(ORYNAudioEffectChainPanel)
{
    registry.attachFactory(QStringLiteral("showAudioEffectChainPanel"), [](const oryn::PanelContext& c) -> QWidget* {
        return new oryn::ORYNAudioEffectChainPanel(c.store);
    });
}
