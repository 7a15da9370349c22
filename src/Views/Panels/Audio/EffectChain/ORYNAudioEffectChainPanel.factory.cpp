#include "Views/Panels/Audio/EffectChain/ORYNAudioEffectChainPanel.h"
#include "Panels/PanelContext.h"
#include "Panels/PanelRegistry.h"

ORYN_PANEL_FACTORY(ORYNAudioEffectChainPanel)
{
    registry.attachFactory(QStringLiteral("showAudioEffectChainPanel"), [](const oryn::PanelContext& c) -> QWidget* {
        return new oryn::ORYNAudioEffectChainPanel(c.store);
    });
}
