/*
 * Attaches the function that builds the retiming panel from the selected clip and current
 * timeline, both read once when it runs, and routes each commit to the effect writer.
 */
#include "Views/Panels/Video/Retiming/ORYNVideoRetimingPanel.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/Motion/RetimingStore.h"
#include "Views/Panels/Video/Retiming/VideoRetimingEffectWriter.h"

ORYN_PANEL_FACTORY(ORYNVideoRetimingPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showVideoRetimingPanel"), [](const PanelContext& c) -> QWidget* {
        const std::optional<Clip> clip = c.store.selectedClip();
        const std::optional<Timeline> timeline = c.store.currentTimeline();
        // Copied because the commit callback outlives this call; apply() then runs anew for each
        // commit.
        const auto apply = c.apply;
        // The variable-speed editor takes this panel's place.
        std::function<void()> openSpeedRamp;
        if (c.open && c.close)
            openSpeedRamp = [close = c.close, open = c.open] {
                close();
                open(QStringLiteral("showClipSpeedRampPanel"));
            };
        // Without a clip the panel starts from default settings and 0 frames; without a timeline
        // it assumes 30 fps.
        return new ORYNVideoRetimingPanel(
            clip ? RetimingStore::settingsOf(*clip) : ClipRetimingSettings{}, clip ? clip->durationFrames : 0,
            timeline ? timeline->frameRate : 30.0,
            [apply](const ClipRetimingSettings& settings) { VideoRetimingEffectWriter::write(apply(), settings); },
            std::move(openSpeedRamp));
    });
}
