#include "Core/Store/EditorStore.h"

#include "Core/Engine/Timeline/SourceRangeInvariant.h"
#include "Core/Store/AnalysisResults.h"
#include "Core/Store/EditGestures.h"
#include "Core/Store/StoreLogging.h"
#include "Core/Store/TimelineViewState.h"
#include "Platform/Foundation/Scheduler.h"
#include "Platform/Foundation/UserDefaults.h"

namespace oryn {

Q_LOGGING_CATEGORY(lcEditorStore, "oryn.store")

EditorStore::EditorStore(std::optional<Project> project, UserDefaults* defaults, QObject* parent)
    : QObject(parent)
    , m_defaults(defaults ? *defaults : UserDefaults::shared())
    , m_viewState(std::make_unique<TimelineViewState>())
    , m_analysis(std::make_unique<AnalysisResults>())
    , m_scheduler(&Scheduler::shared())
{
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

std::optional<QString> EditorStore::sourceRangeRefusal(const Timeline& before, const Timeline& after) const
{
    const auto lengths = SourceRangeInvariant::lengthsOf(mediaAssets(), after.frameRate);
    const auto broken = SourceRangeInvariant::firstNewFault(before, after, lengths);
    if (!broken)
        return std::nullopt;
    return broken->reason + QStringLiteral(", so nothing was changed.");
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

// ---- selection, playhead, marks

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

void EditorStore::setBeatMarkerFrames(QList<qint64> frames)
{
    publish(m_beatMarkerFrames, std::move(frames), &EditorStore::beatMarkerFramesChanged);
}

} // namespace oryn
