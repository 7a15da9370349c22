#include "Core/Store/EditorStore.h"

#include "Core/Store/StoreLogging.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QPointer>

namespace oryn {

Q_LOGGING_CATEGORY(lcEditorStore, "oryn.store")

EditorStore::EditorStore(std::optional<Project> project, UserDefaults* defaults, QObject* parent)
    : QObject(parent)
    , m_defaults(defaults ? *defaults : UserDefaults::shared())
{
    loadCustomRoles();
    loadColorGradePresets();
    m_project = std::move(project);
    if (m_project && !m_project->timelines.isEmpty())
        m_selectedTimelineID = m_project->timelines.first().id;
}

EditorStore::~EditorStore() = default;

void EditorStore::publishProject()
{
    Q_EMIT projectChanged();
    Q_EMIT changed();
}

// ---- document

void EditorStore::setProject(std::optional<Project> project)
{
    m_project = std::move(project);
    publishProject();
}

void EditorStore::updateProject(const std::function<void(Project&)>& change)
{
    if (!m_project)
        return;
    change(*m_project);
    publishProject();
}

void EditorStore::setSelectedTimelineID(std::optional<QString> id)
{
    m_selectedTimelineID = std::move(id);
    Q_EMIT selectedTimelineIDChanged();
    Q_EMIT changed();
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

QList<MediaAsset> EditorStore::mediaAssets() const { return m_project ? m_project->mediaAssets : QList<MediaAsset>{}; }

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
    const QString id = *m_selectedClipIDs.cbegin();
    for (const auto* list : {&timeline->primaryStoryline, &timeline->connectedClips}) {
        for (const Clip& clip : *list) {
            if (clip.id == id)
                return clip;
        }
    }
    return std::nullopt;
}

// ---- view state

void EditorStore::setSelectedClipIDs(QSet<QString> ids)
{
    m_selectedClipIDs = std::move(ids);
    Q_EMIT selectedClipIDsChanged();
    Q_EMIT changed();
}

void EditorStore::seek(qint64 frame)
{
    m_playheadFrame = std::max<qint64>(frame, 0);
    Q_EMIT playheadFrameChanged(m_playheadFrame);
    Q_EMIT changed();
}

void EditorStore::setSkimmerFrame(std::optional<qint64> frame) { publish(m_skimmerFrame, frame); }
void EditorStore::setActiveTool(EditorTool tool) { publish(m_activeTool, tool); }
void EditorStore::setTrimSubMode(TrimSubMode mode) { publish(m_trimSubMode, mode); }
void EditorStore::setTimelinePixelsPerFrame(double value) { publish(m_timelinePixelsPerFrame, value); }
void EditorStore::setVisibleFrameRange(TimelineViewport range) { publish(m_visibleFrameRange, range); }
void EditorStore::setBackgroundTaskStatus(std::optional<QString> status)
{
    publish(m_backgroundTaskStatus, std::move(status));
}
void EditorStore::setEditMode(TimelineEditMode mode) { publish(m_editMode, mode); }
void EditorStore::setHiddenRoles(QSet<QString> roles) { publish(m_hiddenRoles, std::move(roles)); }
void EditorStore::setShowVideoAnimation(bool show) { publish(m_showVideoAnimation, show); }
void EditorStore::setVideoAnimationParameter(QString parameter)
{
    publish(m_videoAnimationParameter, std::move(parameter));
}
void EditorStore::setShowAudioAnimation(bool show) { publish(m_showAudioAnimation, show); }
void EditorStore::setAudioAnimationParameter(QString parameter)
{
    publish(m_audioAnimationParameter, std::move(parameter));
}
void EditorStore::setAudioRoleVolumes(QMap<QString, double> volumes) { publish(m_audioRoleVolumes, std::move(volumes)); }
void EditorStore::setAudioRoleMuted(QSet<QString> roles) { publish(m_audioRoleMuted, std::move(roles)); }
void EditorStore::setAudioRoleSoloed(QSet<QString> roles) { publish(m_audioRoleSoloed, std::move(roles)); }
void EditorStore::setGradesBypassEnabled(bool enabled) { publish(m_gradesBypassEnabled, enabled); }

// ---- analysis results

void EditorStore::setPerceptionGraph(std::optional<PerceptionGraph> graph)
{
    publish(m_perceptionGraph, std::move(graph));
}
void EditorStore::setPendingAIDraft(std::optional<AIEditPlan> plan) { publish(m_pendingAIDraft, std::move(plan)); }
void EditorStore::setLastAIResult(std::optional<AIEditResult> result) { publish(m_lastAIResult, std::move(result)); }
void EditorStore::setRoughCutVariants(QList<RoughCutVariant> variants)
{
    publish(m_roughCutVariants, std::move(variants));
}
void EditorStore::setTranscriptWords(QList<TranscriptWord> words) { publish(m_transcriptWords, std::move(words)); }
void EditorStore::setSilenceRegions(QList<SilenceRegion> regions) { publish(m_silenceRegions, std::move(regions)); }
void EditorStore::setBeatMarkerFrames(QList<qint64> frames) { publish(m_beatMarkerFrames, std::move(frames)); }
void EditorStore::setClipQualityReports(QMap<QString, ClipQualityReport> reports)
{
    publish(m_clipQualityReports, std::move(reports));
}

void EditorStore::setPerceptionBuilder(PerceptionBuilder builder) { m_perceptionBuilder = std::move(builder); }

void EditorStore::analyzeProject(const QMap<QString, MediaAsset>& assets, const QList<TranscriptWord>& transcriptWords)
{
    const auto timeline = currentTimeline();
    if (!timeline || !m_project || !m_perceptionBuilder)
        return;
    publish(m_isAnalyzing, true);
    QFuture<PerceptionGraph> future =
        m_perceptionBuilder(m_project->id, timeline->id, *timeline, assets, transcriptWords);
    // Back on this store's thread; a store that is gone by then drops the result.
    future.then(this, [this](const PerceptionGraph& graph) {
        publish(m_perceptionGraph, std::optional<PerceptionGraph>(graph));
        publish(m_isAnalyzing, false);
    });
}

} // namespace oryn
