/*
 * Creates the Audio Gate panel on request. The store is bound to the clip selected at that moment
 * and told to measure its media, or that there is none, before the panel takes it over.
 */
#include "Views/Panels/Audio/Gate/ORYNAudioGatePanel.h"
#include "Actions/Apply/PanelApply.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "Core/Store/Audio/AudioGateStore.h"
#include "Core/Store/Audio/SelectedClipMedia.h"

ORYN_PANEL_FACTORY(ORYNAudioGatePanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showAudioGatePanel"), [](const PanelContext& c) -> QWidget* {
        auto* store = new AudioGateStore(c.store, c.apply().selectedClipID);
        if (const auto media = SelectedClipMedia::of(c.store))
            store->analyze(media->asset, media->fromSeconds, media->toSeconds);
        else
            store->analysisUnavailable(QStringLiteral("The selected clip has no sound file to measure."));
        const auto apply = c.apply;
        return new ORYNAudioGatePanel(store, [apply, store] {
            // Fetched at the click, not when the panel opened, so the refusal check sees the
            // present state. The captured `store` is still alive, since the panel that runs this
            // callback owns it.
            const PanelApplyContext context = apply();
            // The panel writes to the clip it opened on; without it nothing was applied.
            if (const auto refusal = PanelApply::refusalForClip(context, store->clipID())) {
                if (context.showStatus)
                    context.showStatus(*refusal, WorkspaceActionTone::blocked);
                return;
            }
            if (context.showStatus)
                context.showStatus(QStringLiteral("Audio gate applied."), WorkspaceActionTone::success);
            PanelApply::close(context, QStringLiteral("showAudioGatePanel"));
        });
    });
}
