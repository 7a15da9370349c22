// The timeline canvas's gesture results and the zone's view callbacks
// (TimelineEditActions).

#include "App/Editor/EditorSession.h"
#include "App/Editor/Edits/EditStatusText.h"
#include "App/Editor/Edits/TimelineEditActions.h"
#include "App/Editor/SessionReadouts.h"
#include "Core/Engine/FrameMath.h"
#include "Core/Engine/Timeline/BladeClipCommand.h"
#include "Core/Engine/Timeline/MoveClipCommand.h"
#include "Core/Engine/Timeline/TimelineEngine.h"
#include "Core/Models/Timeline/ClipKind.h"
#include "Core/Store/CloudJob.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/TimelineViewState.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace oryn {

namespace {

constexpr double kMinPixelsPerFrame = 0.02;
constexpr double kMaxPixelsPerFrame = 2.5;

/// Rounds half away from zero; rates that are not finite count as 1.
qint64 roundedRate(double frameRate)
{
    if (!std::isfinite(frameRate) || std::abs(frameRate) > 1e15)
        return 1;
    return std::max<qint64>(1, qint64(std::round(frameRate)));
}

} // namespace

void TimelineEditActions::handleClipDragEnd(const QString& clipID, qint64 toFrame, qint64 layerIndex)
{
    EditorStore& store = m_session.store();
    const auto timeline = store.currentTimeline();
    if (!timeline)
        return;
    const EditorWindowState& window = m_session.windowState();
    const SnapOptions& options = window.snapOptions;
    qint64 frame = toFrame;
    if (window.snappingEnabled
        && (options.toClipEdges || options.toPlayhead || options.toMarkers || options.toBeatGrid)) {
        // 12 points on screen, in frames.
        const double ppf = std::max(store.viewState().timelinePixelsPerFrame(), 0.01);
        const qint64 threshold = std::max<qint64>(1, qint64(12.0 / ppf));
        QList<qint64> candidates{0};
        if (options.toPlayhead) {
            candidates.append(store.playheadFrame());
            if (const auto skimmer = store.viewState().skimmerFrame())
                candidates.append(*skimmer);
        }
        if (store.inPoint() && store.outPoint() && *store.inPoint() < *store.outPoint()) {
            candidates.append(*store.inPoint());
            candidates.append(*store.outPoint());
        }
        if (options.toClipEdges)
            for (const ClipList* list : {&timeline->primaryStoryline, &timeline->connectedClips})
                for (const Clip& clip : *list) {
                    candidates.append(clip.timelineStartFrame);
                    candidates.append(frames::endOf(clip));
                }
        if (options.toMarkers)
            for (const Marker& marker : timeline->markers)
                candidates.append(marker.frame);
        if (options.toBeatGrid)
            candidates.append(SessionReadouts::effectiveBeatMarkerFrames(m_session));
        const auto distance = [&](qint64 candidate) {
            const qint64 d = frames::minus(candidate, toFrame);
            return d == std::numeric_limits<qint64>::min() ? std::numeric_limits<qint64>::max() : std::abs(d);
        };
        qint64 nearest = candidates.first();
        for (const qint64 candidate : std::as_const(candidates))
            if (distance(candidate) < distance(nearest))
                nearest = candidate;
        if (distance(nearest) <= threshold)
            frame = nearest;
    }
    store.execute(
        std::make_shared<const MoveClipCommand>(*timeline, clipID, frame, layerIndex, store.viewState().editMode()));
}

void TimelineEditActions::handleBladeAtFrame(qint64 frame, bool allLanes, const QString& clickedClipID)
{
    EditorStore& store = m_session.store();
    const auto timeline = store.currentTimeline();
    if (!timeline)
        return;
    QSet<QString> candidates = store.selectedClipIDs();
    if (!allLanes && candidates.isEmpty())
        for (const Clip& clip : timeline->primaryStoryline)
            candidates.insert(clip.id);
    // A click on a clip outside the selection (or on a connected clip with nothing
    // selected) cuts the clip under the pointer, not clips elsewhere.
    if (!allLanes && !clickedClipID.isEmpty() && !candidates.contains(clickedClipID))
        candidates = {clickedClipID};
    QSet<QString> targets;
    for (const ClipList* list : {&timeline->primaryStoryline, &timeline->connectedClips})
        for (const Clip& clip : *list)
            if ((allLanes || candidates.contains(clip.id)) && !ClipKind::isGap(clip.type)
                && clip.timelineStartFrame < frame && frame < frames::endOf(clip))
                targets.insert(clip.id);
    if (targets.isEmpty())
        return;
    store.execute(std::make_shared<const BladeClipCommand>(*timeline, targets, frame));
    const qint64 seconds = frame / roundedRate(timeline->frameRate);
    success(QStringLiteral("Blade") + (allLanes ? QStringLiteral(" All") : QString()) + QStringLiteral(" at ")
            + EditStatusText::minutesSeconds(seconds) + QLatin1Char('.'));
}

void TimelineEditActions::handleMarkerEdit(const QString& markerID, const QString& name, const QString& color)
{
    const auto timeline = m_session.store().currentTimeline();
    if (!timeline)
        return;
    Timeline after = *timeline;
    for (Marker& marker : after.markers)
        if (marker.id == markerID) {
            marker.name = name;
            marker.color = color;
        }
    executeSnapshot(QStringLiteral("Edit Marker"), *timeline, after);
}

void TimelineEditActions::scrollViewport(qint64 startFrame)
{
    EditorStore& store = m_session.store();
    const TimelineViewport range = store.viewState().visibleFrameRange();
    const qint64 width = frames::minus(range.endFrame, range.startFrame);
    store.viewState().setVisibleFrameRange({startFrame, frames::plus(startFrame, width)});
}

void TimelineEditActions::zoomBy(double factor)
{
    EditorStore& store = m_session.store();
    const double next = store.viewState().timelinePixelsPerFrame() * factor;
    // A gesture that reports no usable scale leaves the zoom alone.
    if (!std::isfinite(next))
        return;
    store.viewState().setTimelinePixelsPerFrame(std::clamp(next, kMinPixelsPerFrame, kMaxPixelsPerFrame));
}

void TimelineEditActions::scrollZoom(double delta)
{
    zoomBy(delta > 0 ? 1.15 : 1.0 / 1.15);
}

void TimelineEditActions::toggleTimelineWaveforms()
{
    m_session.updateWindowState([](EditorWindowState& w) { w.showTimelineWaveforms = !w.showTimelineWaveforms; });
}

void TimelineEditActions::toggleTimelineThumbnails()
{
    m_session.updateWindowState([](EditorWindowState& w) { w.showTimelineThumbnails = !w.showTimelineThumbnails; });
}

void TimelineEditActions::toggleTimelineClipNames()
{
    m_session.updateWindowState([](EditorWindowState& w) { w.showTimelineClipNames = !w.showTimelineClipNames; });
}

void TimelineEditActions::setDestinationLanes(const DestinationLanes& lanes)
{
    m_session.updateWindowState([&](EditorWindowState& w) { w.destinationLanes = lanes; });
}

std::optional<double> TimelineEditActions::backgroundRenderProgress(const QList<CloudJob>& jobs)
{
    double sum = 0;
    qsizetype active = 0;
    for (const CloudJob& job : jobs) {
        if (!job.isActive())
            continue;
        sum += job.progress;
        ++active;
    }
    if (active == 0)
        return std::nullopt;
    return sum / double(active);
}

} // namespace oryn
