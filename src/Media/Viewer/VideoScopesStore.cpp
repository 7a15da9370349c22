/*
 * Keeps the scopes' measurement in step with the picture on screen. Store and viewer signals lead
 * either to measuring the viewer's published picture or, without a publisher, to drawing the
 * playhead frame on a worker. Both paths share one job slot and end in the same delivery step,
 * which stores the result with its frame number and notifies views. The display settings only
 * signal a change and do not measure again.
 */
#include "Media/Viewer/VideoScopesStore.h"

#include "Core/Engine/Picture/RenderGraphBuilder.h"
#include "Core/Engine/Picture/RenderGraphRenderer.h"
#include "Core/Store/EditorStore.h"
#include "Media/Viewer/ViewerShownFrame.h"
#include "Platform/Foundation/JobSlot.h"

#include <algorithm>
#include <cmath>

namespace oryn {

namespace {

// The scopes read a frame of this size: enough pixels for every trace, cheap to draw.
constexpr QSize kMeasureSize{480, 270};

} // namespace

VideoScopesStore::VideoScopesStore(EditorStore& store, JobRegistry& jobs, QObject* parent)
    : QObject(parent)
    , m_store(store)
    , m_slot(std::make_unique<JobSlot<std::optional<ScopePixelData>>>(jobs))
{
    connect(&m_store, &EditorStore::playheadFrameChanged, this, &VideoScopesStore::refresh);
    connect(&m_store, &EditorStore::timelineChanged, this, &VideoScopesStore::refresh);
    connect(&m_store, &EditorStore::selectedTimelineIDChanged, this, &VideoScopesStore::refresh);
    ViewerShownFrame& shown = ViewerShownFrame::of(store);
    connect(&shown, &ViewerShownFrame::shown, this, &VideoScopesStore::measureShown);
    // A viewer appearing or going away switches the source of the picture, so the choice is made
    // afresh.
    connect(&shown, &ViewerShownFrame::publisherChanged, this, &VideoScopesStore::refresh);
    refresh();
}

VideoScopesStore::~VideoScopesStore() = default;

void VideoScopesStore::setActiveScope(ColorScopeType scope)
{
    if (scope == m_active)
        return;
    m_active = scope;
    Q_EMIT changed();
}

void VideoScopesStore::setGain(double gain)
{
    // A gain that is not finite keeps the current value; others are limited, so 5 becomes 3.
    const double v = std::isfinite(gain) ? std::clamp(gain, kMinGain, kMaxGain) : m_gain;
    if (v == m_gain)
        return;
    m_gain = v;
    Q_EMIT changed();
}

void VideoScopesStore::setShowsOverlay(bool shown)
{
    if (shown == m_overlay)
        return;
    m_overlay = shown;
    Q_EMIT changed();
}

// An empty measurement replaces the old one, so the scopes go blank rather than stay stale. The
// frame number is stored even then, because refresh() compares it with the published frame.
void VideoScopesStore::deliver(std::optional<ScopePixelData> measured, qint64 frame)
{
    m_scopes = std::move(measured);
    m_frame = frame;
    m_isMeasuring = false;
    Q_EMIT changed();
}

void VideoScopesStore::measureShown()
{
    const ViewerFrame& shown = ViewerShownFrame::of(m_store).frame();
    if (shown.picture.isNull())
        return;
    const qint64 frame = shown.frame;
    // Cancelling first keeps an older job from delivering over this newer measurement.
    if (shown.scopes) {
        // The viewer measured this picture already (its scopes strip is open).
        m_slot->cancel();
        deliver(shown.scopes, frame);
        return;
    }
    m_isMeasuring = true;
    Q_EMIT changed();
    // The job holds its own QImage handle, so a later published frame does not alter the picture
    // being measured.
    m_slot->start([picture = shown.picture](
                      JobContext&) -> std::optional<ScopePixelData> { return ScopePixelData::analyze(picture); },
                  [this, frame](std::optional<ScopePixelData> measured) { deliver(std::move(measured), frame); });
}

void VideoScopesStore::refresh()
{
    const std::optional<Timeline> timeline = m_store.currentTimeline();
    if (!timeline) {
        m_slot->cancel();
        // Noted before the reset, so that repeated calls without a timeline do not signal again.
        const bool had = m_scopes.has_value() || m_isMeasuring;
        m_scopes.reset();
        m_isMeasuring = false;
        if (had)
            Q_EMIT changed();
        return;
    }
    // With a publisher nothing is drawn here. The published picture is measured only when its
    // frame number differs from the last one delivered; a redraw of the same frame arrives through
    // the shown signal instead.
    if (ViewerShownFrame& shown = ViewerShownFrame::of(m_store); shown.hasPublisher()) {
        // The viewer draws every change of playhead or timeline and hands its picture over.
        if (!shown.frame().picture.isNull() && m_frame != shown.frame().frame)
            measureShown();
        return;
    }
    QHash<QString, MediaAsset> assets;
    // When an id occurs twice, the first asset wins.
    for (const MediaAsset& a : m_store.mediaAssets())
        if (!assets.contains(a.id))
            assets.insert(a.id, a);
    const qint64 frame = m_store.playheadFrame();
    QMap<QString, Timeline> compounds;
    if (const auto& project = m_store.project(); project && project->compoundTimelines)
        compounds = *project->compoundTimelines;
    // Views hear of the pending state before the job starts; deliver() ends it.
    m_isMeasuring = true;
    Q_EMIT changed();
    // Timeline, assets and compounds are captured by value, so the worker does not read the store
    // while the main thread edits it.
    m_slot->start(
        [t = *timeline, assets, frame, compounds](JobContext&) -> std::optional<ScopePixelData> {
            RenderGraphBuilder::Request request;
            request.projectSize = kMeasureSize;
            request.compoundTimelines = compounds;
            request.burnSubtitles = false;
            auto graph = std::make_shared<const RenderGraph>(RenderGraphBuilder::build(t, assets, request));
            // Valid frames run from 0 to length − 1: with 100 frames, 99 is drawn and 100 gives no
            // measurement.
            if (frame < 0 || frame >= graph->lengthFrames())
                return std::nullopt;
            RenderGraphRenderer renderer(graph, kMeasureSize);
            const QImage picture = renderer.renderFrame(frame);
            if (picture.isNull())
                return std::nullopt;
            return ScopePixelData::analyze(picture);
        },
        [this, frame](std::optional<ScopePixelData> measured) { deliver(std::move(measured), frame); });
}

} // namespace oryn
