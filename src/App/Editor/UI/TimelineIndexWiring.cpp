/*
 * Connects the timeline index to the editor by filling a set of callbacks and handing them to a
 * new index panel. Clip taps, seeks, undo, redo and hidden roles go straight to the store, while
 * marker picks, role volumes and version restores also need the session. The callbacks hold
 * references to both, so the session and its store must outlive the panel.
 */
#include "App/Editor/UI/TimelineIndexWiring.h"

#include "Actions/Apply/PanelApplyContext.h"
#include "Actions/Handlers/RoleMixerCallbacks.h"
#include "App/Editor/EditorSession.h"
#include "App/Editor/NamedVersionActions.h"
#include "App/HubFeatures/AutoSaveStore.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/TimelineViewState.h"
#include "Views/Editor/Timeline/Index/ORYNTimelineIndexPanel.h"
#include "Views/Editor/Timeline/Panel/ORYNTimelinePanel.h"

#include <QPointer>

#include <memory>

namespace oryn {

void TimelineIndexWiring::install(EditorSession& session, ORYNTimelinePanel& panel)
{
    EditorStore& store = session.store();
    // The level handler keeps one drag's state between its moves.
    auto levels = std::make_shared<RoleMixerCallbacks>();
    TimelineIndexCallbacks c;
    c.onClipTap = [&store](const QString& id) { store.setSelectedClipIDs({id}); };
    c.onMarkerTap = [&session, &store](const QString& id) {
        const auto timeline = store.currentTimeline();
        if (!timeline)
            return;
        // An id that matches no marker changes nothing. On a match the marker is selected first,
        // then the playhead moves to its frame.
        for (const Marker& m : timeline->markers)
            if (m.id == id) {
                session.updateWindowState([&](EditorWindowState& w) { w.selectedMarkerID = id; });
                store.seek(m.frame);
                return;
            }
    };
    c.onUndo = [&store] { store.undo(); };
    c.onRedo = [&store] { store.redo(); };
    c.onHiddenRolesChange = [&store](QSet<QString> roles) { store.viewState().setHiddenRoles(std::move(roles)); };
    // Both volume callbacks share one handler through the shared_ptr, so the end of a drag closes
    // the same gesture its moves opened.
    c.onRoleVolumeChange = [&session, levels](const QString& role, double level) {
        levels->roleVolumeChanged(PanelApplyContext::forSession(session), role, level);
    };
    c.onRoleVolumeEnd = [levels] { levels->endGesture(); };
    c.onRestoreVersion = [&session](const Timeline& timeline) { NamedVersionActions::restore(session, timeline); };
    c.onSeekToFrame = [&store](qint64 frame) { store.seek(frame); };
    // Runs on a worker thread: reads only the versions folder.
    const auto load = [](const QString& projectID) {
        QList<IndexedVersion> out;
        // The loop variable is a non-const reference so that each timeline can be moved out
        // instead of copied.
        for (NamedVersion& v : AutoSaveStore::namedVersions(projectID))
            out.append(IndexedVersion{v.url, v.name, v.savedAt, std::move(v.timeline)});
        return out;
    };
    panel.setIndexPanel(new ORYNTimelineIndexPanel(store, std::move(c), load, panel.indexHost()));
}

} // namespace oryn
