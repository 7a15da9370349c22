#include "Views/Panels/Video/Retiming/ORYNVideoRetimingPanel.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/Motion/RetimingStore.h"
#include "Panels/EffectWriterCallbacks.h"
#include "Panels/PanelContext.h"
#include "Panels/PanelRegistry.h"

ORYN_PANEL_FACTORY(ORYNVideoRetimingPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showVideoRetimingPanel"), [](const PanelContext& c) -> QWidget* {
        const std::optional<Clip> clip = c.store.selectedClip();
        const std::optional<Timeline> timeline = c.store.currentTimeline();
        const auto apply = c.apply;
        // The variable-speed editor is not reachable from here yet: its button stays disabled.
        return new ORYNVideoRetimingPanel(
            clip ? RetimingStore::settingsOf(*clip) : ClipRetimingSettings{}, clip ? clip->durationFrames : 0,
            timeline ? timeline->frameRate : 30.0,
            [apply](const ClipRetimingSettings& settings) { EffectWriterCallbacks::videoRetime(apply(), settings); });
    });
}
