/*
 * Attaches the Beat Sync panel's factory and links the panel's two callbacks to the marker
 * handlers, which carry out the preview and the edit.
 */
#include "Views/Panels/AI/BeatSync/ORYNAIBeatSyncPanel.h"
#include "Actions/Handlers/MarkerHandlers.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_FACTORY(ORYNAIBeatSyncPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showAIBeatSyncPanel"), [](const PanelContext& c) -> QWidget* {
        // Copied out of the context because the callbacks outlive this call. They invoke it at
        // each click, so the handlers get what it returns then, not at creation.
        const auto apply = c.apply;
        AIBeatSyncActions actions;
        actions.onApplySync = [apply](const BeatSyncResult& result, BeatSyncStrategy strategy, BeatSyncTarget,
                                      qint64 nudge, const std::optional<QString>& assetID) {
            MarkerHandlers::applyBeatSync(apply(), result, strategy, nudge, assetID);
        };
        actions.onPreviewSync = [apply](const BeatSyncResult& result, BeatSyncStrategy strategy) {
            MarkerHandlers::previewBeatSync(apply(), result, strategy);
        };
        return new ORYNAIBeatSyncPanel(c.store, std::move(actions));
    });
}
