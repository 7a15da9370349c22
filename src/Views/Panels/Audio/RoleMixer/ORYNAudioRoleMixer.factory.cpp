/*
 * Connects the mixer widget to the editor: its actions are routed to the stores, and store changes
 * are read back into the widget. Role edits go through the context's apply function, while the
 * master level is written straight to the overlay store.
 */
#include "Views/Panels/Audio/RoleMixer/ORYNAudioRoleMixer.h"
#include "Actions/Handlers/RoleMixerCallbacks.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "Core/Store/EditorOverlayStore.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/TimelineViewState.h"

ORYN_PANEL_FACTORY(ORYNAudioRoleMixer)
{
    using namespace oryn;
    // The callbacks outlive this call, so they capture copies and store pointers, not the context
    // reference.
    registry.attachFactory(QStringLiteral("showAudioRoleMixer"), [](const PanelContext& c) -> QWidget* {
        EditorStore* store = &c.store;
        EditorOverlayStore* overlay = &EditorOverlayStore::of(c.store);
        // One drag of a role fader is one undo step: the handler keeps the drag.
        auto levels = std::make_shared<RoleMixerCallbacks>();
        const auto apply = c.apply;
        AudioRoleMixerActions actions;
        actions.onMasterVolumeChange = [overlay](double v) {
            overlay->setMasterVolume(RoleMixerCallbacks::clampedMaster(v, overlay->masterVolume()));
        };
        actions.onRoleVolumeChange = [apply, levels](const QString& role, double v) {
            if (apply)
                levels->roleVolumeChanged(apply(), role, v);
        };
        actions.onRoleVolumeEnd = [levels] { levels->endGesture(); };
        actions.onRoleMuteToggle = [apply](const QString& role) {
            if (apply)
                RoleMixerCallbacks::toggleMute(apply(), role);
        };
        actions.onRoleSoloToggle = [apply](const QString& role) {
            if (apply)
                RoleMixerCallbacks::toggleSolo(apply(), role);
        };
        actions.onClose = c.close;
        auto* panel = new ORYNAudioRoleMixer(std::move(actions));
        const auto refresh = [panel, store, overlay] {
            AudioRoleMixerInputs inputs;
            // Without a project the timeline and nested map stay empty, but levels, mutes, solos
            // and the master are still passed on.
            if (store->project()) {
                inputs.timeline = store->currentTimeline();
                inputs.nested = store->project()->compoundTimelines.value_or(QMap<QString, Timeline>{});
            }
            inputs.volumes = store->viewState().audioRoleVolumes();
            inputs.muted = store->viewState().audioRoleMuted();
            inputs.soloed = store->viewState().audioRoleSoloed();
            inputs.master = overlay->masterVolume();
            panel->setInputs(std::move(inputs));
        };
        refresh();
        // The panel is the context object of each connection, so Qt drops them when it is
        // destroyed and refresh never runs on a dead panel. Four signals are needed because the
        // inputs come from the project, its timeline, the view state and the overlay.
        QObject::connect(store, &EditorStore::timelineChanged, panel, refresh);
        QObject::connect(store, &EditorStore::projectChanged, panel, refresh);
        QObject::connect(&store->viewState(), &TimelineViewState::changed, panel, refresh);
        QObject::connect(overlay, &EditorOverlayStore::changed, panel, refresh);
        return panel;
    });
}
