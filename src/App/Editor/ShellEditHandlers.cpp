#include "App/Editor/ShellEditHandlers.h"

#include "App/Editor/EditorSession.h"
#include "App/Editor/EditorShellHelpers.h"
#include "Core/Engine/TimelineSnapshotCommand.h"
#include "Core/Store/EditorStore.h"

#include <memory>

namespace oryn {

ShellEditHandlers::ShellEditHandlers(EditorSession& session, QObject* parent)
    : QObject(parent)
    , m_session(session)
{
}

void ShellEditHandlers::trimTimelineToSelection()
{
    const auto& window = m_session.windowState();
    if (!window.inPoint || !window.outPoint || *window.inPoint >= *window.outPoint) {
        m_session.showStatus(QStringLiteral("Set an In and Out point first (I / O)."), WorkspaceActionTone::blocked);
        return;
    }
    EditorStore& store = m_session.store();
    const auto before = store.currentTimeline();
    if (!before)
        return;
    Timeline after = *before;
    after.primaryStoryline = EditorShellHelpers::trimClips(before->primaryStoryline, *window.inPoint, *window.outPoint);
    after.connectedClips = EditorShellHelpers::trimClips(before->connectedClips, *window.inPoint, *window.outPoint);
    store.execute(std::make_shared<TimelineSnapshotCommand>(QStringLiteral("Trim to Selection"), *before,
                                                            std::move(after), false));
}

void ShellEditHandlers::copySelection()
{
    std::optional<Clip> clip = m_session.selectedClip();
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
    Q_EMIT copiedClipChanged();
    m_session.showStatus(QStringLiteral("Copied %1.").arg(clip->name), WorkspaceActionTone::success);
}

} // namespace oryn
