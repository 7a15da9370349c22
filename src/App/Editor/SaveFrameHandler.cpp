#include "App/Editor/SaveFrameHandler.h"

#include "App/Editor/EditorFileDialogs.h"
#include "App/Editor/EditorSession.h"
#include "App/Editor/SessionReadouts.h"
#include "App/Editor/StillFrameWriter.h"
#include "Core/Engine/Picture/RenderGraph.h"
#include "Core/Engine/Picture/RenderGraphBuilder.h"
#include "Core/Engine/Playback/TimelinePlayerCache.h"
#include "Core/Models/Project/ProjectFolderName.h"
#include "Core/Store/EditorStore.h"
#include "Export/ExportSources.h"
#include "Export/ExportTargetGuard.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Platform/Foundation/MainThreadDelivery.h"
#include "Platform/Foundation/ProposedFileName.h"

#include <QFileInfo>
#include <QPointer>

namespace oryn {

SaveFrameHandler::SaveFrameHandler(EditorSession& session, QObject* parent)
    : QObject(parent)
    , m_session(session)
{
}

QString SaveFrameHandler::suggestedName() const
{
    const EditorStore& store = m_session.store();
    const double rate = store.currentTimeline() ? store.currentTimeline()->frameRate : 30.0;
    QString timecode = SessionReadouts::formatTimecode(store.playheadFrame(), rate);
    timecode.replace(u':', u'-');
    return ProposedFileName::withExtension(
        safeProjectFolderName(SessionReadouts::projectName(m_session)) + u'_' + timecode, QString());
}

void SaveFrameHandler::handleSaveCurrentFrame()
{
    const EditorStore& store = m_session.store();
    const auto timeline = store.currentTimeline();
    if (!timeline) {
        m_session.showStatus(QStringLiteral("No timeline active"), WorkspaceActionTone::warning);
        return;
    }
    EditorFileDialogs::SaveRequest request;
    request.title = QStringLiteral("Save Current Frame");
    request.suggestedName = ProposedFileName::of(suggestedName());
    request.nameFilters = {QStringLiteral("PNG image (*.png)"), QStringLiteral("JPEG image (*.jpg *.jpeg)")};
    const std::optional<QString> chosen = m_session.fileDialogs().chooseSaveLocation(request);
    if (!chosen || chosen->isEmpty())
        return;

    StillFrameWriter::Request still;
    still.sourcePath = SessionReadouts::viewerAssetURL(m_session);
    QList<ExportSourceFile> sources = ExportSources::of(store);
    if (still.sourcePath)
        sources.append({*still.sourcePath, QFileInfo(*still.sourcePath).fileName(), ExportSourceFile::Role::media});
    if (const auto refused = ExportTargetGuard::refusal(*chosen, sources)) {
        m_session.showStatus(*refused, WorkspaceActionTone::blocked);
        Q_EMIT frameSaveFinished(false);
        return;
    }
    // The still is what the viewer composes at the playhead: every clip in its
    // place, with its source in, effects and grade.
    RenderGraphBuilder::Request pictures;
    if (const auto& project = store.project()) {
        if (project->width > 0 && project->height > 0 && project->width <= 16384 && project->height <= 16384)
            pictures.projectSize = QSize(int(project->width), int(project->height));
        pictures.compoundTimelines = project->compoundTimelines.value_or(QMap<QString, Timeline>{});
    }
    still.pictures = std::make_shared<const RenderGraph>(
        RenderGraphBuilder::build(*timeline, TimelinePlayerCache::indexAssets(store.mediaAssets()), pictures));
    still.frame = store.playheadFrame();
    still.frameRate = timeline->frameRate;
    still.destinationPath = *chosen;
    still.timecode = SessionReadouts::formatTimecode(still.frame, still.frameRate);

    auto job = m_session.jobs().start([still](JobContext&) { return StillFrameWriter::write(still); });
    QPointer<SaveFrameHandler> self(this);
    const QString fileName = QFileInfo(*chosen).fileName();
    MainThreadDelivery::later(job.future(), [self, fileName](StillFrameWriter::StillWritten outcome) {
        if (!self)
            return;
        const bool written = outcome != StillFrameWriter::StillWritten::failed;
        if (written)
            self->m_session.showStatus(QStringLiteral("Frame saved: ") + fileName, WorkspaceActionTone::success);
        else
            self->m_session.showStatus(QStringLiteral("Save failed"), WorkspaceActionTone::warning);
        Q_EMIT self->frameSaveFinished(written);
    });
}

} // namespace oryn
