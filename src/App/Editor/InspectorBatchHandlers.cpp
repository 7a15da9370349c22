#include "App/Editor/InspectorBatchHandlers.h"

#include "App/Editor/EditorSession.h"
#include "Core/Engine/Timeline/DeleteClipCommand.h"
#include "Core/Engine/Timeline/UpdateClipEnabledCommand.h"
#include "Core/Engine/Timeline/UpdateClipSemanticRoleCommand.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/TimelineViewState.h"

#include <memory>

namespace oryn {

InspectorBatchHandlers::InspectorBatchHandlers(EditorSession& session)
    : m_session(session)
{
}

bool InspectorBatchHandlers::showsBatchInspector() const
{
    const EditorStore& store = m_session.store();
    return store.selectedClipIDs().size() >= 2 && store.currentTimeline().has_value();
}

QList<Clip> InspectorBatchHandlers::batchClips() const
{
    const EditorStore& store = m_session.store();
    const auto timeline = store.currentTimeline();
    QList<Clip> clips;
    if (!timeline)
        return clips;
    const QSet<QString>& ids = store.selectedClipIDs();
    for (const ClipList* list : {&timeline->primaryStoryline, &timeline->connectedClips})
        for (const Clip& clip : *list)
            if (ids.contains(clip.id))
                clips.append(clip);
    return clips;
}

void InspectorBatchHandlers::handleBatchDelete()
{
    EditorStore& store = m_session.store();
    const auto timeline = store.currentTimeline();
    if (!timeline)
        return;
    store.execute(
        std::make_shared<DeleteClipCommand>(*timeline, store.selectedClipIDs(), store.viewState().editMode()));
    store.setSelectedClipIDs({});
}

void InspectorBatchHandlers::handleBatchAssignRole(const QString& role)
{
    EditorStore& store = m_session.store();
    if (!store.currentTimeline())
        return;
    const std::optional<QString> value = role.isEmpty() ? std::nullopt : std::optional(role);
    // A copy: each step may change the selection's owner, never the ids walked.
    const QSet<QString> ids = store.selectedClipIDs();
    for (const QString& id : ids) {
        const auto timeline = store.currentTimeline();
        if (!timeline)
            return;
        store.execute(std::make_shared<UpdateClipSemanticRoleCommand>(*timeline, id, value));
    }
}

void InspectorBatchHandlers::handleBatchDisable(bool disabled)
{
    EditorStore& store = m_session.store();
    if (!store.currentTimeline())
        return;
    const QSet<QString> ids = store.selectedClipIDs();
    for (const QString& id : ids) {
        const auto timeline = store.currentTimeline();
        if (!timeline)
            return;
        store.execute(std::make_shared<UpdateClipEnabledCommand>(*timeline, id, disabled));
    }
}

} // namespace oryn
