#include "App/Editor/NamedVersionActions.h"

#include "App/Editor/EditorSession.h"
#include "App/HubFeatures/AutoSaveStore.h"
#include "Core/Engine/Timeline/TimelineSnapshotCommand.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/ProjectWriteGate.h"

namespace oryn {

void NamedVersionActions::begin(EditorSession& session)
{
    session.updateWindowState([](EditorWindowState& w) {
        w.saveVersionNameDraft.clear();
        w.showSaveVersionSheet = true;
    });
}

void NamedVersionActions::cancel(EditorSession& session)
{
    session.updateWindowState([](EditorWindowState& w) { w.showSaveVersionSheet = false; });
}

void NamedVersionActions::commit(EditorSession& session)
{
    cancel(session);
    const EditorStore& store = session.store();
    const auto timeline = store.currentTimeline();
    const auto& project = store.project();
    if (!timeline || !project) {
        session.showStatus(QStringLiteral("No timeline to version."), WorkspaceActionTone::blocked);
        return;
    }
    if (const auto refused = ProjectWriteGate::refusal(store, ProjectWritePath::namedVersions)) {
        session.showStatus(QStringLiteral("Version not saved: %1").arg(*refused), WorkspaceActionTone::blocked);
        return;
    }
    const QString name = AutoSaveStore::trimmedName(session.windowState().saveVersionNameDraft);
    if (const auto used = AutoSaveStore::saveNamedVersion(project->id, *timeline, name))
        session.showStatus(QStringLiteral("Version saved: \"%1\".").arg(*used), WorkspaceActionTone::success);
    else
        session.showStatus(QStringLiteral("Could not save version."), WorkspaceActionTone::blocked);
}

QList<NamedVersion> NamedVersionActions::list(const EditorSession& session)
{
    const auto& project = session.store().project();
    return project ? AutoSaveStore::namedVersions(project->id) : QList<NamedVersion>{};
}

void NamedVersionActions::restore(EditorSession& session, const Timeline& timeline)
{
    const auto current = session.store().currentTimeline();
    if (!current)
        return;
    session.store().execute(
        std::make_shared<TimelineSnapshotCommand>(QStringLiteral("Restore Version"), *current, timeline, false));
    session.showStatus(QStringLiteral("Version restored."), WorkspaceActionTone::success);
}

} // namespace oryn
