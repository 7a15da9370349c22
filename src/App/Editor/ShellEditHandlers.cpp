#include "App/Editor/ShellEditHandlers.h"

#include "App/Editor/EditorSession.h"
#include "App/Editor/EditorShellHelpers.h"
#include "App/Editor/SessionReadouts.h"
#include "Core/Engine/Timeline/TimelineSnapshotCommand.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/History/ClipboardHistoryStore.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace oryn {

ShellEditHandlers::ShellEditHandlers(EditorSession& session, QObject* parent)
    : QObject(parent)
    , m_session(session)
{
}

void ShellEditHandlers::trimTimelineToSelection()
{
    EditorStore& store = m_session.store();
    const auto markIn = store.inPoint();
    const auto markOut = store.outPoint();
    if (!markIn || !markOut || *markIn >= *markOut) {
        m_session.showStatus(QStringLiteral("Set an In and Out point first (I / O)."), WorkspaceActionTone::blocked);
        return;
    }
    const auto before = store.currentTimeline();
    if (!before)
        return;
    const qint64 in = *markIn;
    const qint64 out = *markOut;
    Timeline after = *before;
    after.primaryStoryline = EditorShellHelpers::trimClips(before->primaryStoryline, in, out);
    after.connectedClips = EditorShellHelpers::trimClips(before->connectedClips, in, out);
    // Markers inside the range move with it; the others go.
    after.markers.clear();
    for (Marker marker : before->markers) {
        if (marker.frame >= in && marker.frame < out) {
            marker.frame -= in;
            after.markers.append(marker);
        }
    }
    store.execute(std::make_shared<TimelineSnapshotCommand>(QStringLiteral("Trim to Selection"), *before,
                                                            std::move(after), false));
    // The range is used up.
    store.clearInPoint();
    store.clearOutPoint();
    // Tenths of a second, rounded half away from zero, then whole seconds.
    const double rate = std::isfinite(before->frameRate) ? std::max(before->frameRate, 1.0) : 1.0;
    const qint64 tenths = qint64(std::round(double(out - in) / rate * 10.0));
    m_session.showStatus(QStringLiteral("Timeline trimmed to selection (%1 s).").arg(tenths / 10),
                         WorkspaceActionTone::success);
}

void ShellEditHandlers::copySelection()
{
    std::optional<Clip> clip = SessionReadouts::selectedClip(m_session);
    if (!clip) {
        const EditorStore& store = m_session.store();
        if (const auto timeline = store.currentTimeline()) {
            if (const auto id = EditorShellHelpers::firstSelectedClipID(*timeline, store.selectedClipIDs())) {
                for (const ClipList* list : {&timeline->primaryStoryline, &timeline->connectedClips}) {
                    const auto found =
                        std::find_if(list->cbegin(), list->cend(), [&](const Clip& c) { return c.id == *id; });
                    if (found != list->cend()) {
                        clip = *found;
                        break;
                    }
                }
            }
        }
    }
    if (!clip) {
        m_session.showStatus(QStringLiteral("Select a clip first."), WorkspaceActionTone::blocked);
        return;
    }
    m_copiedClip = clip;
    ClipboardHistoryStore::of(m_session.store()).record(ClipboardHistoryStore::attributesOf(*clip));
    Q_EMIT copiedClipChanged();
    m_session.showStatus(QStringLiteral("Copied %1.").arg(clip->name), WorkspaceActionTone::success);
}

} // namespace oryn
