#include "Views/Editor/Timeline/TimelineCanvasView.h"

#include "Core/Engine/Playback/PlaybackEngine.h"
#include "TimelineCanvas/CanvasMotion.h"

#include <QScrollBar>

#include <algorithm>
#include <cmath>
#include <utility>

namespace oryn {

namespace {

// About 30 steps a second: smooth enough for a breathing glow and a 0.25 s scroll.
constexpr qint64 kStepMs = 33;

} // namespace

void TimelineCanvasView::setPlaybackEngine(PlaybackEngine* engine)
{
    if (m_engine == engine)
        return;
    if (m_engine)
        disconnect(m_engine, nullptr, this, nullptr);
    m_engine = engine;
    if (m_engine)
        connect(m_engine, &PlaybackEngine::changed, this, &TimelineCanvasView::onPlaybackChanged);
    onPlaybackChanged();
}

void TimelineCanvasView::setScheduler(Scheduler& scheduler)
{
    if (m_tickTask)
        m_scheduler->cancel(std::exchange(m_tickTask, 0));
    m_scheduler = &scheduler;
    m_glowStart = m_shimmerStart = m_scheduler->now();
    m_scrolling = false;
    updateAnimation();
}

bool TimelineCanvasView::isPlaying() const
{
    return m_engine ? m_engine->isPlaying() : m_appearance.isPlaying;
}

std::optional<ClosedFrameRange> TimelineCanvasView::loopRange() const
{
    return m_engine ? m_engine->loopRange() : std::nullopt;
}

void TimelineCanvasView::onPlaybackChanged()
{
    if (isPlaying() != m_playingSeen)
        playingChanged();
    if (const auto loop = loopRange(); loop != m_loopSeen) {
        m_loopSeen = loop;
        updateRulerBand();
    }
}

void TimelineCanvasView::playingChanged()
{
    m_playingSeen = isPlaying();
    // The glow starts its breath afresh each time playback starts; the line changes colour.
    m_glowStart = m_scheduler->now();
    m_tinting = true;
    viewport()->update(verticalLine(double(m_playhead) * m_ppf, 7).toAlignedRect());
    updateAnimation();
}

void TimelineCanvasView::updateRulerBand()
{
    const QPointF top = toViewport({0, m_layout.topOffset});
    viewport()->update(QRect(0, int(top.y()) - 1, viewport()->width(), 26));
}

void TimelineCanvasView::noteAIClips()
{
    // One walk for what the background draws only when some clip has it: every
    // paint of a long timeline would walk all its clips for story groups and
    // detached sound otherwise. The walk reads through const lists: a writable
    // walk would give the view its own copy of every clip the store shares with it.
    m_hasAIClips = false;
    m_hasStoryGroups = false;
    m_hasDetachedAudio = false;
    for (const Clip& c : std::as_const(m_timeline.primaryStoryline)) {
        m_hasAIClips = m_hasAIClips || c.details().aiGenerated.value_or(false);
        m_hasDetachedAudio = m_hasDetachedAudio || c.details().audioDetached.value_or(false);
    }
    for (const Clip& c : std::as_const(m_timeline.connectedClips)) {
        m_hasAIClips = m_hasAIClips || c.details().aiGenerated.value_or(false);
        m_hasStoryGroups = m_hasStoryGroups || c.details().storyGroupID.has_value();
    }
    updateAnimation();
}

void TimelineCanvasView::updateAnimation()
{
    const bool moving = isVisible() && (m_scrolling || m_tinting || isPlaying() || m_hasAIClips);
    if (!moving) {
        if (m_tickTask)
            m_scheduler->cancel(std::exchange(m_tickTask, 0));
        return;
    }
    if (!m_tickTask)
        m_tickTask = scheduleFor(*m_scheduler, kStepMs, this, [this] {
            m_tickTask = 0;
            animationStep();
        });
}

void TimelineCanvasView::animationStep()
{
    const qint64 now = m_scheduler->now();
    if (m_scrolling) {
        const QPointF at =
            CanvasMotion::linearStep(m_scrollFrom, m_scrollTo, now - m_scrollStart, CanvasMotion::kFollowScrollMs);
        horizontalScrollBar()->setValue(int(std::lround(at.x())));
        verticalScrollBar()->setValue(int(std::lround(at.y())));
        m_scrolling = now - m_scrollStart < CanvasMotion::kFollowScrollMs;
    }
    if (isPlaying() || m_tinting)
        viewport()->update(verticalLine(double(m_playhead) * m_ppf, 7).toAlignedRect());
    m_tinting = m_tinting && now - m_glowStart < CanvasMotion::kPlayheadTintMs;
    if (m_hasAIClips) {
        // Only the outlines of AI clips in view change.
        const double left = horizontalScrollBar()->value();
        for (qsizetype e : geometry().entriesInXRange(left, left + viewport()->width()))
            if (const Clip* c = clipAt(e); c && c->details().aiGenerated.value_or(false)) {
                const QRectF r(toViewport(geometry().entries()[e].rect.topLeft()), geometry().entries()[e].rect.size());
                viewport()->update(r.adjusted(-1, -1, 1, 1).toAlignedRect());
            }
    }
    updateAnimation();
}

void TimelineCanvasView::showEvent(QShowEvent* event)
{
    QAbstractScrollArea::showEvent(event);
    // The AI shimmer starts over each time the canvas is shown.
    m_shimmerStart = m_scheduler->now();
    updateAnimation();
}

void TimelineCanvasView::hideEvent(QHideEvent* event)
{
    QAbstractScrollArea::hideEvent(event);
    m_scrolling = false;
    m_tinting = false;
    updateAnimation();
}

} // namespace oryn
