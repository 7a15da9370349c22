#include "App/Editor/TimelineFileActions.h"

#include "App/Editor/EditorFileDialogs.h"
#include "App/Editor/EditorSession.h"
#include "App/Editor/SessionReadouts.h"
#include "App/Editor/WeakSlotBinding.h"
#include "App/EditorCommandCenter.h"
#include "Core/Engine/Captions/CaptionFileFormats.h"
#include "Core/Engine/Timeline/TimelineAccess.h"
#include "Core/Store/AnalysisResults.h"
#include "Core/Store/EditorStore.h"
#include "Export/CaptionExporter.h"
#include "Export/EDLExporter.h"
#include "Export/ExportSources.h"
#include "Export/ExportTargetGuard.h"
#include "Export/MarkerCSVExporter.h"
#include "Platform/Foundation/AtomicFile.h"
#include "Platform/Foundation/CountText.h"
#include "Platform/Foundation/ProposedFileName.h"

#include <QFileInfo>
#include <QPointer>

namespace oryn {

TimelineFileActions::TimelineFileActions(EditorSession& session, std::function<void(const QString&)> reveal,
                                         QObject* parent)
    : QObject(parent)
    , m_session(session)
    , m_reveal(std::move(reveal))
{
}

QString TimelineFileActions::storeProjectName() const
{
    const auto& project = m_session.store().project();
    return project ? project->name : QStringLiteral("Project");
}

bool TimelineFileActions::refusesTarget(const QString& path) const
{
    const auto refused = ExportTargetGuard::refusal(path, ExportSources::of(m_session.store()));
    if (refused)
        m_session.showStatus(*refused, WorkspaceActionTone::blocked);
    return refused.has_value();
}

void TimelineFileActions::exportCaptionFile(CaptionFileKind kind)
{
    const QList<TranscriptWord>& words = m_session.store().analysis().transcriptWords();
    if (words.isEmpty()) {
        m_session.showStatus(QString::fromUtf8("No transcript — transcribe a clip first."),
                             WorkspaceActionTone::blocked);
        return;
    }
    const std::optional<Timeline> timeline = m_session.store().currentTimeline();
    const double rate = timeline ? timeline->frameRate : 30.0;
    const CaptionFileFormat& file = CaptionFileFormats::of(kind);
    const QString text = CaptionExporter::exportCaptions(words, rate, file);
    const QString name = CaptionFileFormats::nameOf(file);
    EditorFileDialogs::SaveRequest request;
    request.title = QStringLiteral("Export %1 Captions").arg(name); // not a count: the lane's name
    request.nameFilters = {CaptionFileFormats::saveFilter(file)};
    request.suggestedName =
        ProposedFileName::withExtension(SessionReadouts::projectName(m_session), CaptionFileFormats::suffixOf(file));
    const std::optional<QString> path = m_session.fileDialogs().chooseSaveLocation(request);
    if (!path || refusesTarget(*path))
        return;
    if (auto written = AtomicFile::write(*path, text.toUtf8()); !written) {
        m_session.showStatus(QStringLiteral("Caption export failed: ") + written.error().message(),
                             WorkspaceActionTone::blocked);
        return;
    }
    m_session.showStatus(QStringLiteral("%1 exported — %2.").arg(name, CountText::of(words.size(), u"word")),
                         WorkspaceActionTone::success);
    // Only a file that is really there, on a local disk, is shown.
    const QFileInfo written(*path);
    if (m_reveal && written.exists() && written.isFile())
        m_reveal(written.absoluteFilePath());
}

void TimelineFileActions::exportTimelineAsEDL()
{
    const std::optional<Timeline> timeline = m_session.store().currentTimeline();
    if (!timeline) {
        m_session.showStatus(QStringLiteral("No timeline to export."), WorkspaceActionTone::blocked);
        return;
    }
    const QString projectName = storeProjectName();
    EditorFileDialogs::SaveRequest request;
    request.title = QStringLiteral("Export EDL");
    request.nameFilters = {QStringLiteral("Edit decision lists (*.edl)")};
    request.suggestedName = ProposedFileName::of(EDLExporter::proposedFileName(projectName));
    const std::optional<QString> path = m_session.fileDialogs().chooseSaveLocation(request);
    if (!path || refusesTarget(*path))
        return;
    const auto saved = EDLExporter::save(*timeline, projectName, *path);
    if (!saved) {
        m_session.showStatus(QString::fromUtf8("EDL export failed — check disk space and write permissions."),
                             WorkspaceActionTone::warning);
        return;
    }
    // What the list could not hold is said, never dropped in silence.
    m_session.showStatus(saved->summary(),
                         saved->notWritten.isEmpty() ? WorkspaceActionTone::success : WorkspaceActionTone::warning);
}

void TimelineFileActions::exportMarkersAsCSV()
{
    const std::optional<Timeline> timeline = m_session.store().currentTimeline();
    if (!timeline) {
        m_session.showStatus(QStringLiteral("No timeline to export."), WorkspaceActionTone::blocked);
        return;
    }
    const QString text = MarkerCSVExporter::generate(*timeline);
    const qsizetype count = timeline->markers.size();
    EditorFileDialogs::SaveRequest request;
    request.title = QStringLiteral("Export Markers as CSV");
    request.nameFilters = {QStringLiteral("Comma-separated values (*.csv)")};
    request.suggestedName = ProposedFileName::of(MarkerCSVExporter::proposedFileName(storeProjectName()));
    const std::optional<QString> path = m_session.fileDialogs().chooseSaveLocation(request);
    if (!path || refusesTarget(*path))
        return;
    if (!AtomicFile::write(*path, text.toUtf8())) {
        m_session.showStatus(QString::fromUtf8("Failed to write CSV — check disk space and permissions."),
                             WorkspaceActionTone::warning);
        return;
    }
    m_session.showStatus(QStringLiteral("Exported %1 to CSV.").arg(CountText::of(count, u"marker")),
                         WorkspaceActionTone::success);
}

void TimelineFileActions::bindSlots(EditorCommandCenter& commands)
{
    bindDeclaredHandlers(commands, this);
}

QStringList TimelineFileActions::boundSlotNames()
{
    return declaredHandlerSlots<TimelineFileActions>();
}

void TimelineFileActions::revealClipSource(const QString& clipID)
{
    const EditorStore& store = m_session.store();
    const std::optional<Timeline> timeline = store.currentTimeline();
    const Clip* clip = timeline ? findClip(*timeline, clipID) : nullptr;
    const MediaAsset* asset = nullptr;
    if (clip && clip->assetId && store.project())
        for (const MediaAsset& a : store.project()->mediaAssets)
            if (a.id == *clip->assetId && !asset)
                asset = &a;
    // The path comes from the project file: only a regular file that is there goes
    // to the file viewer, never a folder, device or a name that resolves elsewhere.
    const QFileInfo file(asset ? asset->filePath : QString());
    if (!asset || asset->filePath.isEmpty() || !file.isAbsolute() || !file.exists() || !file.isFile()) {
        m_session.showStatus(QStringLiteral("No source file associated with this clip."), WorkspaceActionTone::blocked);
        return;
    }
    if (m_reveal)
        m_reveal(file.absoluteFilePath());
}

} // namespace oryn
