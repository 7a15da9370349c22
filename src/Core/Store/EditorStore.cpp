#include "Core/Store/EditorStore.h"

#include "Core/Store/ColorGradePresetStore.h"
#include "Core/Store/CustomRoleStore.h"
#include "Core/Store/EditGestures.h"
#include "Core/Store/StoreLogging.h"
#include "Platform/Foundation/MainThreadContext.h"
#include "Platform/Foundation/Scheduler.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QPointer>

namespace oryn {

Q_LOGGING_CATEGORY(lcEditorStore, "oryn.store")

EditorStore::EditorStore(std::optional<Project> project, UserDefaults* defaults, QObject* parent)
    : QObject(parent)
    , m_defaults(defaults ? *defaults : UserDefaults::shared())
    , m_scheduler(&Scheduler::shared())
{
    m_customRoles = CustomRoleStore::forDefaults(m_defaults);
    m_colorGradePresets = ColorGradePresetStore::forDefaults(m_defaults);
    connect(m_customRoles.get(), &CustomRoleStore::changed, this, &EditorStore::libraryChanged);
    connect(m_colorGradePresets.get(), &ColorGradePresetStore::changed, this, &EditorStore::libraryChanged);
    // The UI kit's controls announce their presses and releases there.
    connect(&EditGestures::shared(), &EditGestures::began, this, &EditorStore::beginGesture);
    connect(&EditGestures::shared(), &EditGestures::ended, this, &EditorStore::endGesture);
    m_project = std::move(project);
    if (m_project && !m_project->timelines.isEmpty())
        m_selectedTimelineID = m_project->timelines.first().id;
}

void EditorStore::publishProject()
{
    Q_EMIT projectChanged();
}

// ---- document

void EditorStore::setProject(std::optional<Project> project)
{
    if (m_project == project)
        return;
    closeMerge();
    m_project = std::move(project);
    publishProject();
    // A freshly loaded document is the saved one.
    markSaved();
}

void EditorStore::updateProject(const std::function<void(Project&)>& change)
{
    if (!m_project)
        return;
    Project changed = *m_project;
    change(changed);
    if (changed == *m_project)
        return;
    m_project = std::move(changed);
    publishProject();
    setDirtyOutsideHistory();
}

void EditorStore::setSelectedTimelineID(std::optional<QString> id)
{
    if (m_selectedTimelineID == id)
        return;
    m_selectedTimelineID = std::move(id);
    Q_EMIT selectedTimelineIDChanged();
}

std::optional<Timeline> EditorStore::currentTimeline() const
{
    if (!m_project)
        return std::nullopt;
    std::optional<QString> target = m_selectedTimelineID;
    if (!target && !m_project->timelines.isEmpty())
        target = m_project->timelines.first().id;
    if (target) {
        for (const Timeline& timeline : m_project->timelines) {
            if (timeline.id == *target)
                return timeline;
        }
    }
    if (m_project->compoundTimelines) {
        const auto found = m_project->compoundTimelines->constFind(target.value_or(QString()));
        if (found != m_project->compoundTimelines->cend())
            return *found;
    }
    return std::nullopt;
}

QList<Clip> EditorStore::clips() const
{
    const auto timeline = currentTimeline();
    if (!timeline)
        return {};
    return timeline->primaryStoryline + timeline->connectedClips;
}

QList<MediaAsset> EditorStore::mediaAssets() const
{
    return m_project ? m_project->mediaAssets : QList<MediaAsset>{};
}

QMap<QString, MediaAsset> EditorStore::mediaAssetDict() const
{
    QMap<QString, MediaAsset> dict;
    if (!m_project)
        return dict;
    // With repeated ids the first asset wins, as every other look-up does.
    for (const MediaAsset& asset : m_project->mediaAssets) {
        if (!dict.contains(asset.id))
            dict.insert(asset.id, asset);
    }
    return dict;
}

std::optional<Clip> EditorStore::selectedClip() const
{
    if (m_selectedClipIDs.isEmpty())
        return std::nullopt;
    const auto timeline = currentTimeline();
    if (!timeline)
        return std::nullopt;
    // The first selected clip in timeline order, so every view of "the selected
    // clip" (inspector, viewer, session) names the same one of a multiple selection.
    for (const auto* list : {&timeline->primaryStoryline, &timeline->connectedClips}) {
        for (const Clip& clip : *list) {
            if (m_selectedClipIDs.contains(clip.id))
                return clip;
        }
    }
    return std::nullopt;
}

// ---- view state

void EditorStore::setSelectedClipIDs(QSet<QString> ids)
{
    publish(m_selectedClipIDs, std::move(ids), &EditorStore::selectedClipIDsChanged);
}

void EditorStore::seek(qint64 frame)
{
    const qint64 target = std::max<qint64>(frame, 0);
    if (target == m_playheadFrame)
        return;
    m_playheadFrame = target;
    Q_EMIT playheadFrameChanged(m_playheadFrame);
}

void EditorStore::setSkimmerFrame(std::optional<qint64> frame)
{
    publish(m_skimmerFrame, frame, &EditorStore::viewStateChanged);
}
void EditorStore::setActiveTool(EditorTool tool)
{
    publish(m_activeTool, tool, &EditorStore::viewStateChanged);
}
void EditorStore::setTrimSubMode(TrimSubMode mode)
{
    publish(m_trimSubMode, mode, &EditorStore::viewStateChanged);
}
void EditorStore::setTimelinePixelsPerFrame(double value)
{
    publish(m_timelinePixelsPerFrame, value, &EditorStore::viewStateChanged);
}
void EditorStore::setVisibleFrameRange(TimelineViewport range)
{
    publish(m_visibleFrameRange, range, &EditorStore::viewStateChanged);
}
void EditorStore::setBackgroundTaskStatus(std::optional<QString> status)
{
    publish(m_backgroundTaskStatus, std::move(status), &EditorStore::analysisChanged);
}
void EditorStore::setEditMode(TimelineEditMode mode)
{
    publish(m_editMode, mode, &EditorStore::viewStateChanged);
}
void EditorStore::setHiddenRoles(QSet<QString> roles)
{
    publish(m_hiddenRoles, std::move(roles), &EditorStore::viewStateChanged);
}
void EditorStore::setShowVideoAnimation(bool show)
{
    publish(m_showVideoAnimation, show, &EditorStore::viewStateChanged);
}
void EditorStore::setVideoAnimationParameter(QString parameter)
{
    publish(m_videoAnimationParameter, std::move(parameter), &EditorStore::viewStateChanged);
}
void EditorStore::setShowAudioAnimation(bool show)
{
    publish(m_showAudioAnimation, show, &EditorStore::viewStateChanged);
}
void EditorStore::setAudioAnimationParameter(QString parameter)
{
    publish(m_audioAnimationParameter, std::move(parameter), &EditorStore::viewStateChanged);
}
void EditorStore::setAudioRoleVolumes(QMap<QString, double> volumes)
{
    publish(m_audioRoleVolumes, std::move(volumes), &EditorStore::viewStateChanged);
}
void EditorStore::setAudioRoleMuted(QSet<QString> roles)
{
    publish(m_audioRoleMuted, std::move(roles), &EditorStore::viewStateChanged);
}
void EditorStore::setAudioRoleSoloed(QSet<QString> roles)
{
    publish(m_audioRoleSoloed, std::move(roles), &EditorStore::viewStateChanged);
}
void EditorStore::setGradesBypassEnabled(bool enabled)
{
    publish(m_gradesBypassEnabled, enabled, &EditorStore::viewStateChanged);
}

// ---- analysis results

void EditorStore::setPerceptionGraph(std::optional<PerceptionGraph> graph)
{
    publish(m_perceptionGraph, std::move(graph), &EditorStore::analysisChanged);
}
void EditorStore::setPendingAIDraft(std::optional<AIEditPlan> plan)
{
    publish(m_pendingAIDraft, std::move(plan), &EditorStore::analysisChanged);
}
void EditorStore::setLastAIResult(std::optional<AIEditResult> result)
{
    publish(m_lastAIResult, std::move(result), &EditorStore::analysisChanged);
}
void EditorStore::setRoughCutVariants(QList<RoughCutVariant> variants)
{
    publish(m_roughCutVariants, std::move(variants), &EditorStore::analysisChanged);
}
void EditorStore::setTranscriptWords(QList<TranscriptWord> words)
{
    publish(m_transcriptWords, std::move(words), &EditorStore::analysisChanged);
}
void EditorStore::setSilenceRegions(QList<SilenceRegion> regions)
{
    publish(m_silenceRegions, std::move(regions), &EditorStore::analysisChanged);
}
void EditorStore::setBeatMarkerFrames(QList<qint64> frames)
{
    publish(m_beatMarkerFrames, std::move(frames), &EditorStore::analysisChanged);
}
void EditorStore::setClipQualityReports(QMap<QString, ClipQualityReport> reports)
{
    publish(m_clipQualityReports, std::move(reports), &EditorStore::analysisChanged);
}

void EditorStore::setPerceptionBuilder(PerceptionBuilder builder)
{
    m_perceptionBuilder = std::move(builder);
}

void EditorStore::analyzeProject(const QMap<QString, MediaAsset>& assets, const QList<TranscriptWord>& transcriptWords)
{
    const auto timeline = currentTimeline();
    if (!timeline || !m_project || !m_perceptionBuilder)
        return;
    publish(m_isAnalyzing, true, &EditorStore::analysisChanged);
    QFuture<PerceptionGraph> future =
        m_perceptionBuilder(m_project->id, timeline->id, *timeline, assets, transcriptWords);
    // Back on the main thread, bound to the application (which outlives the
    // work); a store that is gone by then drops the result.
    QPointer<EditorStore> self(this);
    future.then(mainThreadContext(), [self](const PerceptionGraph& graph) {
        if (!self)
            return;
        self->publish(self->m_perceptionGraph, std::optional<PerceptionGraph>(graph), &EditorStore::analysisChanged);
        self->publish(self->m_isAnalyzing, false, &EditorStore::analysisChanged);
    });
}

} // namespace oryn
