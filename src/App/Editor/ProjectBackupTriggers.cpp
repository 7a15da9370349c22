#include "App/Editor/ProjectBackupTriggers.h"

#include "App/Editor/EditorSession.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/History/OpenProjectPackages.h"
#include "Core/Store/History/ProjectBackupStore.h"
#include "Core/Store/ProjectWriteGate.h"

#include <QFileInfo>
#include <QPointer>

namespace oryn::ProjectBackupTriggers {

BackupRequest backupRequestFor(const EditorSession& session)
{
    BackupRequest request;
    const EditorStore& store = session.store();
    if (const auto& project = store.project()) {
        request.project.id = project->id;
        request.project.name = project->name;
        for (const MediaAsset& asset : project->mediaAssets)
            request.mediaPaths << asset.filePath;
    }
    if (!session.projectFilePath().isEmpty())
        request.project.packagePath = QFileInfo(session.projectFilePath()).absoluteFilePath();
    request.timeline = store.currentTimeline();
    request.readOnly = ProjectWriteGate::refusal(store, ProjectWritePath::backups);
    return request;
}

void connect(EditorSession& session, QObject* context)
{
    // The connections hold the store, so it lasts as long as the session's handlers.
    std::shared_ptr<ProjectBackupStore> backups = ProjectBackupStore::forDefaults(session.defaults());
    QPointer<EditorSession> guarded(&session);
    QObject::connect(&session, &EditorSession::projectOpened, context, [guarded, backups] {
        if (!guarded)
            return;
        const BackupRequest request = backupRequestFor(*guarded);
        if (!request.project.id.isEmpty())
            OpenProjectPackages::set(request.project.id, request.project.packagePath);
        backups->setSource([guarded]() -> std::optional<BackupRequest> {
            // A read-only window's timeline is not the project's: no timed backups of it.
            if (!guarded || !guarded->store().project()
                || ProjectWriteGate::refusal(guarded->store(), ProjectWritePath::backups))
                return std::nullopt;
            return backupRequestFor(*guarded);
        });
    });
    QObject::connect(&session, &EditorSession::projectSaved, context, [guarded, backups] {
        if (guarded && guarded->store().project())
            backups->noteSaved(backupRequestFor(*guarded));
    });
    QObject::connect(context, &QObject::destroyed, backups.get(), [raw = backups.get()] { raw->setSource({}); });
}

} // namespace oryn::ProjectBackupTriggers
