#include "Views/Editor/Timeline/TimelineCanvasView.h"

#include "Core/Engine/Playback/PlaybackEngine.h"
#include "Core/Engine/Timeline/TimelineEngine.h"
#include "Core/Store/AnalysisResults.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/TimelineViewState.h"
#include "Media/ThumbnailCache.h"
#include "Media/WaveformCache.h"
#include "Platform/Foundation/OffThreadRelease.h"
#include "TimelineCanvas/CanvasMotion.h"
#include "Views/Editor/Timeline/TimelineCanvasPainter.h"

#include <QCoreApplication>
#include <QScrollBar>

#include <algorithm>
#include <cmath>
#include <utility>

namespace oryn {

namespace {

/// How many changed clips an edit may touch before the view repaints whole.
constexpr qsizetype kClipsRepaintedOneByOne = 256;
/// Above this many clip pictures a closing canvas frees them on the next turn.
constexpr qsizetype kPicturesFreedLater = 256;

/// True when both timelines hold the same clips, by id, at the same places of
/// their two lists; clips the states share answer without a look at their ids.
bool sameClipPlaces(const Timeline& a, const Timeline& b)
{
    for (const auto& [x, y] :
         {std::pair(&a.primaryStoryline, &b.primaryStoryline), std::pair(&a.connectedClips, &b.connectedClips)}) {
        if (x->size() != y->size())
            return false;
        if (x->sharesStorageWith(*y))
            continue;
        for (qsizetype i = 0; i < x->size(); ++i)
            if (!x->sharesClip(i, *y, i) && !sameId(x->at(i).id, y->at(i).id))
                return false;
    }
    return true;
}

} // namespace

TimelineCanvasView::TimelineCanvasView(EditorStore& store, ThumbnailCache* thumbnails, WaveformCache* waveforms,
                                       TimelineCanvasHandlers handlers, QWidget* parent)
    : QAbstractScrollArea(parent)
    , m_store(store)
    , m_thumbnails(thumbnails)
    , m_waveforms(waveforms)
    , m_handlers(std::move(handlers))
{
    setFrameShape(QFrame::NoFrame);
    viewport()->setMouseTracking(true);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAttribute(Qt::WA_AcceptTouchEvents);
    viewport()->setAcceptDrops(true);
    setFocusPolicy(Qt::ClickFocus);
    connect(&m_store, &EditorStore::timelineChanged, this, &TimelineCanvasView::onTimelineChanged);
    connect(&m_store, &EditorStore::selectedClipIDsChanged, this, &TimelineCanvasView::onSelectionChanged);
    connect(&m_store, &EditorStore::playheadFrameChanged, this, &TimelineCanvasView::onPlayheadChanged);
    connect(&m_store.viewState(), &TimelineViewState::changed, this, &TimelineCanvasView::onViewStateChanged);
    connect(&m_store, &EditorStore::marksChanged, this, &TimelineCanvasView::onViewStateChanged);
    connect(&m_store, &EditorStore::selectedTimelineIDChanged, this, &TimelineCanvasView::rebuild);
    connect(&m_store, &EditorStore::projectChanged, this, [this] {
        rebuildAssets();
        rebuild();
    });
    // Each picture's stamp names the filmstrip and waveform it drew, so only the
    // pictures of clips whose media changed are drawn again; while no clip in view is
    // wide enough to show media (zoomed out on a long timeline) nothing is repainted.
    // A view not on screen (made hidden while the window fills) is drawn whole when
    // it shows: it lays nothing out to find out.
    auto mediaArrived = [this] {
        if (viewport()->isVisible() && showsMediaInView())
            viewport()->update();
    };
    if (m_thumbnails)
        connect(m_thumbnails, &ThumbnailCache::cacheChanged, this, mediaArrived);
    if (m_waveforms)
        connect(m_waveforms, &WaveformCache::cacheChanged, this, mediaArrived);
    // Beat ticks and quality badges are painted straight from the store.
    connect(&m_store, &EditorStore::beatMarkerFramesChanged, viewport(), qOverload<>(&QWidget::update));
    connect(&m_store.analysis(), &AnalysisResults::clipQualityReportsChanged, viewport(),
            qOverload<>(&QWidget::update));
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, &TimelineCanvasView::publishVisibleRange);
    // Once the user scrolls up or down, the view stops placing the primary lane.
    connect(verticalScrollBar(), &QScrollBar::actionTriggered, this, [this] { m_followPrimaryLane = false; });
    rebuildAssets();
    rebuild();
}

TimelineCanvasView::~TimelineCanvasView()
{
    if (m_tickTask)
        m_scheduler->cancel(m_tickTask);
    // The copy of a large timeline, its clip boxes and the id index take a frame
    // or more to free when the editor closes: a worker frees them.
    OffThreadRelease::release(std::exchange(m_timeline, {}), std::exchange(m_geometry, {}),
                              std::exchange(m_entryByID, {}), std::exchange(m_assets, {}));
    // The clip pictures are pixmaps, which this thread must free: thousands of them
    // go on the next turn of the event loop rather than on the one closing the editor.
    if (m_pictures.size() > kPicturesFreedLater && !QCoreApplication::closingDown())
        if (QCoreApplication* app = QCoreApplication::instance())
            QMetaObject::invokeMethod(
                app, [pictures = std::exchange(m_pictures, {})] {}, Qt::QueuedConnection);
}

bool TimelineCanvasView::showsMediaInView() const
{
    // The skimmer shows the frame of the clip under it.
    if (m_skimmer && m_appearance.showSkimmer)
        return true;
    CanvasPaintInputs in;
    fillPaintInputs(in);
    const double left = horizontalScrollBar()->value();
    for (qsizetype e : geometry().entriesInXRange(left, left + viewport()->width())) {
        const QSizeF size = geometry().entries()[e].rect.size();
        const Clip& clip = *clipAt(e);
        if (TimelineCanvasPainter::drawsFilmstrip(in, clip, size)
            || TimelineCanvasPainter::drawsWaveform(in, clip, size))
            return true;
    }
    return false;
}

void TimelineCanvasView::setHandlers(TimelineCanvasHandlers handlers)
{
    m_handlers = std::move(handlers);
}

void TimelineCanvasView::setAppearance(TimelineCanvasAppearance appearance)
{
    if (appearance == m_appearance)
        return;
    m_appearance = std::move(appearance);
    rebuild();
    if (!m_engine && isPlaying() != m_playingSeen)
        playingChanged();
}

void TimelineCanvasView::rebuildAssets()
{
    m_assets.clear();
    if (const auto& project = m_store.project())
        for (const MediaAsset& a : project->mediaAssets)
            m_assets.insert(a.id, a);
}

void TimelineCanvasView::rebuild()
{
    const auto timeline = m_store.currentTimeline();
    const bool hadTimeline = std::exchange(m_hasTimeline, timeline.has_value());
    const Timeline previous = std::exchange(m_timeline, timeline.value_or(Timeline{}));
    // Lanes and boxes follow from the clips alone: while the clip lists are the very
    // ones laid out before (opening a project sets it, selects its timeline and fits
    // the zoom, each asking for a rebuild) only what changed is laid out again.
    const bool sameClips = hadTimeline && m_hasTimeline
        && previous.primaryStoryline.sharesStorageWith(m_timeline.primaryStoryline)
        && previous.connectedClips.sharesStorageWith(m_timeline.connectedClips);
    const bool sameLanes = sameClips && !m_layout.lanes.isEmpty()
        && m_layoutRoleLanes == m_appearance.roleBasedAudioLanes && m_layoutLaneScale == m_appearance.laneScale;
    m_timelineFrames = TimelineEngine::timelineDurationFrames(m_timeline);
    m_timelineID = m_store.selectedTimelineID().value_or(QString());
    m_ppf = m_store.viewState().timelinePixelsPerFrame() > 0 ? m_store.viewState().timelinePixelsPerFrame() : 1.0;
    m_playhead = m_store.playheadFrame();
    m_selected = m_store.selectedClipIDs();
    m_skimmer = m_store.viewState().skimmerFrame();
    m_tool = m_store.viewState().activeTool();
    m_subMode = m_store.viewState().trimSubMode();
    m_overlayStamp = overlayStamp();
    const double primaryTopBefore = m_layout.layerTop(0);
    const TLCanvasLayout layout = sameLanes
        ? CanvasLayout::fitToHeight(m_layout, viewport()->height())
        : CanvasLayout::makeLayout(m_timeline, viewport()->height(), m_appearance.roleBasedAudioLanes,
                                   m_appearance.laneScale);
    m_layoutRoleLanes = m_appearance.roleBasedAudioLanes;
    m_layoutLaneScale = m_appearance.laneScale;
    const bool boxesHold = sameClips && !m_geometryStale && layout.lanes == m_layout.lanes
        && m_geometry.pixelsPerFrame() == m_ppf
        && m_geometry.entries().size() == m_timeline.primaryStoryline.size() + m_timeline.connectedClips.size();
    if (boxesHold && layout.topOffset != m_layout.topOffset)
        m_geometry.shiftVertically(layout.topOffset - m_layout.topOffset);
    const bool moved = layout.topOffset != m_layout.topOffset;
    m_layout = layout;
    // A view on screen is drawn next, and a zoom's turn is its own: it lays the
    // clips out now, so that the repaint has only to draw them.
    if (!boxesHold)
        m_geometryStale = true;
    if (m_geometryStale && isVisible())
        geometry();
    indexEntries(previous);
    m_pictures.clear();
    noteAIClips();
    updateScrollBars();
    keepPrimaryLaneInPlace(primaryTopBefore);
    viewport()->update();
    if (moved)
        Q_EMIT lanesMoved();
}

void TimelineCanvasView::indexEntries(const Timeline& previous)
{
    // Entries follow the two clip lists in order, so while the same clips keep
    // their places (a ripple, a trim, a move within the lists' order) each id
    // keeps its entry and the index stays as it is.
    if (!m_entryIndexStale
        && (m_entryByID.size() != m_timeline.primaryStoryline.size() + m_timeline.connectedClips.size()
            || !sameClipPlaces(previous, m_timeline))) {
        m_entryByID.clear();
        m_entryIndexStale = true;
    }
    const auto solo = [](const Clip& c) { return c.details().audio.solo; };
    m_anySolo = std::any_of(m_timeline.primaryStoryline.cbegin(), m_timeline.primaryStoryline.cend(), solo)
        || std::any_of(m_timeline.connectedClips.cbegin(), m_timeline.connectedClips.cend(), solo);
}

void TimelineCanvasView::layOutClips() const
{
    m_geometry = ClipGeometryIndex(m_timeline, m_layout, m_ppf);
    m_geometryStale = false;
}

void TimelineCanvasView::keepPrimaryLaneInPlace(double primaryTopBefore)
{
    // Lanes added or removed above the primary storyline (titles, connected clips)
    // would push it out of view: the view keeps it where the user left it.
    const double shift = m_layout.layerTop(0) - primaryTopBefore;
    if (std::abs(shift) >= 0.5)
        verticalScrollBar()->setValue(verticalScrollBar()->value() + int(std::lround(shift)));
}

void TimelineCanvasView::updateScrollBars()
{
    const double width = CanvasLayout::contentWidth(m_timelineFrames, m_ppf);
    horizontalScrollBar()->setRange(0, std::max(0, int(std::ceil(width)) - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    horizontalScrollBar()->setSingleStep(20);
    verticalScrollBar()->setRange(0, std::max(0, int(std::ceil(m_layout.totalHeight)) - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setSingleStep(20);
}

void TimelineCanvasView::publishVisibleRange()
{
    if (!(m_ppf > 0))
        return;
    const double x = horizontalScrollBar()->value();
    m_store.viewState().setVisibleFrameRange(
        {qint64(std::floor(x / m_ppf)), qint64(std::ceil((x + viewport()->width()) / m_ppf))});
}

void TimelineCanvasView::scrollToContentX(double x)
{
    horizontalScrollBar()->setValue(int(std::lround(x)));
}

QPointF TimelineCanvasView::toViewport(QPointF content) const
{
    return content - QPointF(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

QPointF TimelineCanvasView::toContent(QPointF point) const
{
    return point + QPointF(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

const Clip* TimelineCanvasView::clipAt(qsizetype entry) const
{
    if (entry < 0 || entry >= geometry().entries().size())
        return nullptr;
    const ClipBox& box = geometry().entries()[entry];
    return box.primary ? &m_timeline.primaryStoryline[box.listIndex] : &m_timeline.connectedClips[box.listIndex];
}

const QHash<QString, qsizetype>& TimelineCanvasView::entryIndex() const
{
    if (m_entryIndexStale) {
        m_entryIndexStale = false;
        m_entryByID.clear();
        const ClipGeometryIndex& boxes = geometry();
        m_entryByID.reserve(boxes.entries().size());
        for (qsizetype i = 0; i < boxes.entries().size(); ++i)
            m_entryByID.insert(boxes.entries()[i].clipID, i);
    }
    return m_entryByID;
}

const Clip* TimelineCanvasView::clipByID(const QString& id) const
{
    const QHash<QString, qsizetype>& index = entryIndex();
    const auto it = index.constFind(id);
    return it == index.cend() ? nullptr : clipAt(*it);
}

QRectF TimelineCanvasView::clipRectViewport(const QString& clipID) const
{
    const QHash<QString, qsizetype>& index = entryIndex();
    const auto it = index.constFind(clipID);
    if (it == index.cend())
        return {};
    QRectF r = geometry().entries()[*it].rect.adjusted(-2, -2, 2, 2);
    if (m_appearance.showWaveforms || m_store.viewState().showAudioAnimation())
        r.setBottom(r.bottom() + 32);
    return QRectF(toViewport(r.topLeft()), r.size());
}

void TimelineCanvasView::updateClips(const QSet<QString>& ids)
{
    for (const QString& id : ids) {
        m_pictures.remove(id);
        viewport()->update(clipRectViewport(id).toAlignedRect());
    }
}

QRectF TimelineCanvasView::verticalLine(double contentX, double halfWidth) const
{
    const QPointF top = toViewport({contentX - halfWidth, 0});
    return QRectF(top.x(), 0, 2 * halfWidth, viewport()->height());
}

void TimelineCanvasView::onTimelineChanged(const QString& timelineID, const TimelineChange& change)
{
    if (timelineID != m_timelineID)
        return;
    const TLCanvasLayout before = m_layout;
    const double oldWidth = CanvasLayout::contentWidth(m_timelineFrames, m_ppf);
    // A ripple moves every later clip: past a few hundred the view is repainted
    // whole instead of clip by clip, and each clip's picture stamp tells the
    // changed ones from the rest. Whether that many can have changed is known
    // without working out their ids; only a smaller change is repainted by id.
    const bool many =
        change.unsharedClipCount() > kClipsRepaintedOneByOne || change.clipIDs().size() > kClipsRepaintedOneByOne;
    static const QSet<QString> kNoIDs;
    const QSet<QString>& clipIDs = many ? kNoIDs : change.clipIDs();
    // Old rects first, so moved and removed clips leave no trace.
    if (many)
        viewport()->update();
    else
        for (const QString& id : clipIDs)
            viewport()->update(clipRectViewport(id).toAlignedRect());
    const auto timeline = m_store.currentTimeline();
    const Timeline previous = std::exchange(m_timeline, timeline.value_or(Timeline{}));
    m_timelineFrames = TimelineEngine::timelineDurationFrames(m_timeline);
    m_layout = CanvasLayout::makeLayout(m_timeline, viewport()->height(), m_appearance.roleBasedAudioLanes,
                                        m_appearance.laneScale);
    m_geometry = ClipGeometryIndex(m_timeline, m_layout, m_ppf);
    m_geometryStale = false;
    indexEntries(previous);
    noteAIClips();
    // A change of no clip at all (timeline-level fields) lays the lanes out anew.
    const bool newLayout = (!many && clipIDs.isEmpty()) || !(before == m_layout);
    if (newLayout || oldWidth != CanvasLayout::contentWidth(m_timelineFrames, m_ppf)) {
        // A longer or shorter timeline keeps every picture: each one's stamp holds
        // the clip's size and looks, not where it sits.
        if (newLayout)
            m_pictures.clear();
        updateScrollBars();
        keepPrimaryLaneInPlace(before.layerTop(0));
        viewport()->update();
        return;
    }
    if (many)
        return;
    // Neighbours of an edited storyline clip show gap and through-edit marks; repaint the primary lane band.
    updateClips(clipIDs);
    const QPointF lane = toViewport({0, m_layout.layerTop(0)});
    viewport()->update(QRect(0, int(lane.y()) - 2, viewport()->width(), int(m_layout.layerHeight(0)) + 4));
}

void TimelineCanvasView::onSelectionChanged()
{
    const QSet<QString> next = m_store.selectedClipIDs();
    QSet<QString> changed = next;
    changed.unite(m_selected);
    changed.subtract(QSet<QString>(next).intersect(m_selected));
    m_selected = next;
    if (m_anySolo) {
        m_pictures.clear();
        viewport()->update();
        return;
    }
    updateClips(changed);
}

void TimelineCanvasView::onPlayheadChanged(qint64 frame)
{
    viewport()->update(verticalLine(double(m_playhead) * m_ppf, 7).toAlignedRect());
    m_playhead = frame;
    viewport()->update(verticalLine(double(m_playhead) * m_ppf, 7).toAlignedRect());
    // While playing the view follows: every 15th frame puts the playhead at its trailing edge.
    const auto target =
        CanvasMotion::followScrollTarget(frame, isPlaying(), m_ppf, m_layout.totalHeight, viewport()->size());
    if (!target)
        return;
    m_scrollFrom = QPointF(horizontalScrollBar()->value(), verticalScrollBar()->value());
    m_scrollTo = QPointF(std::clamp(target->x(), 0.0, double(horizontalScrollBar()->maximum())),
                         std::clamp(target->y(), 0.0, double(verticalScrollBar()->maximum())));
    m_scrollStart = m_scheduler->now();
    m_scrolling = m_scrollFrom != m_scrollTo;
    updateAnimation();
}

void TimelineCanvasView::onViewStateChanged()
{
    const double ppf =
        m_store.viewState().timelinePixelsPerFrame() > 0 ? m_store.viewState().timelinePixelsPerFrame() : 1.0;
    if (ppf != m_ppf || m_store.viewState().activeTool() != m_tool || m_store.viewState().trimSubMode() != m_subMode) {
        rebuild();
        return;
    }
    if (const size_t stamp = overlayStamp(); stamp != m_overlayStamp) {
        m_overlayStamp = stamp;
        viewport()->update();
    }
    const auto skimmer = m_store.viewState().skimmerFrame();
    if (skimmer != m_skimmer) {
        // The skimmer's readout (frame, timecode, clip name) spreads around its line.
        if (m_skimmer)
            viewport()->update(verticalLine(double(*m_skimmer) * m_ppf, 90).toAlignedRect());
        m_skimmer = skimmer;
        if (m_skimmer)
            viewport()->update(verticalLine(double(*m_skimmer) * m_ppf, 90).toAlignedRect());
    }
}

size_t TimelineCanvasView::overlayStamp() const
{
    return qHashMulti(0, m_store.viewState().showAudioAnimation(), m_store.viewState().audioAnimationParameter(),
                      m_store.viewState().showVideoAnimation(), m_store.viewState().videoAnimationParameter(),
                      m_store.inPoint().value_or(-1), m_store.outPoint().value_or(-1));
}

void TimelineCanvasView::fitToViewportHeight()
{
    // The same timeline in a view of another height keeps its lanes: only the space
    // above and below them changes, so every box moves by one amount and each clip's
    // picture (drawn at the clip's size) still holds. At 10,000 clips that is far
    // cheaper than laying the clips out again, which a window settling on its size
    // would do on several turns in a row.
    const TLCanvasLayout fitted = CanvasLayout::fitToHeight(m_layout, viewport()->height());
    const double primaryTopBefore = m_layout.layerTop(0);
    const double dy = fitted.topOffset - m_layout.topOffset;
    m_layout = fitted;
    if (dy != 0 && !m_geometryStale)
        m_geometry.shiftVertically(dy);
    updateScrollBars();
    keepPrimaryLaneInPlace(primaryTopBefore);
    viewport()->update();
    if (dy != 0)
        Q_EMIT lanesMoved();
}

void TimelineCanvasView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    if (m_hasTimeline && !m_layout.lanes.isEmpty())
        fitToViewportHeight();
    else
        rebuild();
    if (m_followPrimaryLane && viewport()->height() > 0) {
        // Until the user scrolls up or down: the primary lane in the middle of the view,
        // whatever size the window settles on.
        verticalScrollBar()->setValue(
            int(std::lround(m_layout.layerTop(0) + m_layout.layerHeight(0) / 2 - viewport()->height() / 2.0)));
    }
    publishVisibleRange();
}

void TimelineCanvasView::scrollContentsBy(int, int)
{
    viewport()->update();
}

} // namespace oryn
