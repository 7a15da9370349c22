/*
 * Moves a playhead along a timeline in whole frames and announces changes through signals. Field
 * writes go through setters that return early on an unchanged value, so a listener that writes the
 * same value back causes no further signal. Starting stores the rate and the play state, then
 * builds a new timer. Each fire schedules a tick, which moves the playhead and then checks the
 * play-once end, the loop and the timeline's ends in that order.
 */
#include "Core/Engine/Playback/PlaybackEngine.h"

#include "Core/Engine/Playback/FrameTimer.h"
#include "Platform/Foundation/Checked.h"

#include <QPointer>

#include <algorithm>
#include <cmath>

namespace oryn {

// The scheduler is held by reference, so it has to outlive the engine.
PlaybackEngine::PlaybackEngine(Scheduler& scheduler, QObject* parent)
    : QObject(parent)
    , m_scheduler(scheduler)
{
}

PlaybackEngine::~PlaybackEngine() = default; // the timer cancels its pending fire

void PlaybackEngine::setIsPlaying(bool playing)
{
    if (m_isPlaying == playing)
        return;
    m_isPlaying = playing;
    Q_EMIT changed();
}

void PlaybackEngine::setPlaybackRate(double rate)
{
    // Compared bitwise so that writing NaN over NaN does not announce forever.
    if (m_playbackRate == rate || (std::isnan(m_playbackRate) && std::isnan(rate)))
        return;
    m_playbackRate = rate;
    Q_EMIT changed();
}

void PlaybackEngine::setPlayheadFrame(qint64 frame)
{
    if (m_playheadFrame == frame)
        return;
    m_playheadFrame = frame;
    Q_EMIT playheadFrameChanged(frame);
    Q_EMIT changed();
}

void PlaybackEngine::setLoopRange(std::optional<ClosedFrameRange> range)
{
    // Done before the comparison, so an inverted range written while no range is set announces
    // nothing. Equal bounds are kept.
    if (range && range->lowerBound > range->upperBound)
        range.reset();
    if (m_loopRange == range)
        return;
    m_loopRange = range;
    Q_EMIT changed();
}

void PlaybackEngine::setLoopEnabled(bool enabled)
{
    if (m_loopEnabled == enabled)
        return;
    m_loopEnabled = enabled;
    Q_EMIT changed();
}

void PlaybackEngine::setPlayOnceEnd(std::optional<qint64> end)
{
    if (m_playOnceEnd == end)
        return;
    m_playOnceEnd = end;
    Q_EMIT changed();
}

std::optional<double> PlaybackEngine::timerRate() const
{
    if (!m_timer)
        return std::nullopt;
    return m_timer->firesPerSecond();
}

qint64 PlaybackEngine::clampedToTimeline(qint64 frame) const
{
    // Both ends are allowed: on a 300-frame timeline the playhead may rest at 300. std::clamp
    // needs ordered bounds, which configure() ensures by storing no negative duration.
    return std::clamp<qint64>(frame, 0, m_timelineDurationFrames);
}

void PlaybackEngine::configure(double frameRate, qint64 durationFrames)
{
    // A frame rate read from a document may be NaN or infinite; either would
    // make the tick interval meaningless, so it counts as the minimum.
    m_frameRate = std::isfinite(frameRate) ? std::max(frameRate, 1.0) : 1.0;
    m_timelineDurationFrames = std::max<qint64>(durationFrames, 0);
    Q_EMIT changed();
    // Needs the new duration in place: a playhead at 500 moves to 300 when the timeline shrinks to
    // 300 frames.
    setPlayheadFrame(std::min(m_playheadFrame, m_timelineDurationFrames));
}

void PlaybackEngine::startPlaying(double rate)
{
    setPlaybackRate(rate);
    setIsPlaying(true);
    // Rebuilds the timer even when one is running, which is how a frame rate set by configure()
    // takes effect.
    restartTimer();
}

void PlaybackEngine::togglePlayPause()
{
    if (m_isPlaying)
        pause();
    else
        startPlaying(1.0);
}

void PlaybackEngine::pause()
{
    setIsPlaying(false);
    setPlayOnceEnd(std::nullopt);
    dropTimer();
}

void PlaybackEngine::toggleLoop()
{
    setLoopEnabled(!m_loopEnabled);
    // An earlier range survives switching the loop off and on; only a missing one is filled in.
    if (m_loopEnabled && !m_loopRange)
        setLoopRange(ClosedFrameRange{0, std::max<qint64>(m_timelineDurationFrames, 0)});
}

void PlaybackEngine::setLoop(qint64 start, qint64 end)
{
    if (end < start) {
        setLoopRange(std::nullopt);
        setLoopEnabled(false);
        return;
    }
    setLoopRange(ClosedFrameRange{start, end});
    setLoopEnabled(true);
}

void PlaybackEngine::playOnce(qint64 start, qint64 end)
{
    setPlayheadFrame(clampedToTimeline(start));
    setPlayOnceEnd(end);
    startPlaying(1.0);
}

void PlaybackEngine::jumpToPreviousEdit(const QList<qint64>& editFrames)
{
    // The whole list is scanned, so it may be unsorted: with edits 90, 10, 40 and the playhead at
    // 50, 40 wins.
    std::optional<qint64> best;
    for (const qint64 frame : editFrames) {
        if (frame < m_playheadFrame && (!best || frame > *best))
            best = frame;
    }
    const qint64 target = best && *best >= 0 ? *best : 0;
    setPlayheadFrame(std::min(target, m_timelineDurationFrames));
}

void PlaybackEngine::jumpToNextEdit(const QList<qint64>& editFrames)
{
    std::optional<qint64> best;
    for (const qint64 frame : editFrames) {
        if (frame > m_playheadFrame && (!best || frame < *best))
            best = frame;
    }
    setPlayheadFrame(clampedToTimeline(best.value_or(m_timelineDurationFrames)));
}

void PlaybackEngine::seek(qint64 frame)
{
    setPlayheadFrame(clampedToTimeline(frame));
}

void PlaybackEngine::step(qint64 frames)
{
    seek(saturatingAdd(m_playheadFrame, frames));
}

double PlaybackEngine::shuttleForwardRate(double current)
{
    if (current < 1)
        return 1;
    if (current < 2)
        return 2;
    if (current < 4)
        return 4;
    return 1; // 4 and above, and NaN, wrap back to normal speed
}

double PlaybackEngine::shuttleReverseRate(double current)
{
    // From 1, repeated calls give -1, -2, -4 and then -1 again; NaN fails every comparison and
    // also gives -1.
    if (current > -1)
        return -1;
    if (current > -2)
        return -2;
    if (current > -4)
        return -4;
    return -1;
}

void PlaybackEngine::shuttleReverse()
{
    startPlaying(shuttleReverseRate(m_playbackRate));
}

void PlaybackEngine::shuttleForward()
{
    startPlaying(shuttleForwardRate(m_playbackRate));
}

// A rate of 1.5 moves 2 frames, 0.3 and 0 still move 1, and -4 gives -4.
qint64 PlaybackEngine::framesPerTick(double rate)
{
    // NaN counts as normal speed; infinities saturate and are clamped by the caller.
    const qint64 magnitude = std::max<qint64>(roundedInt64Clamped(std::abs(rate), 1), 1);
    return rate < 0 ? -magnitude : magnitude;
}

void PlaybackEngine::dropTimer()
{
    if (!m_timer)
        return;
    m_timer.reset();
    ++m_timerGeneration;
    Q_EMIT changed();
}

void PlaybackEngine::restartTimer()
{
    m_timer.reset();
    // Ticks queued by the old timer carry the old number and are dropped when they run.
    const quint64 generation = ++m_timerGeneration;
    // Each fire queues the tick as a task of its own, so ticks run between other
    // main-thread work; neither the fire nor the task keeps the engine alive.
    QPointer<PlaybackEngine> self(this);
    Scheduler* scheduler = &m_scheduler;
    m_timer = std::make_unique<FrameTimer>(m_scheduler, m_frameRate, [self, scheduler, generation] {
        scheduler->schedule(0, [self, generation] {
            if (self && self->m_timerGeneration == generation)
                self->tick();
        });
    });
    Q_EMIT changed();
}

void PlaybackEngine::tick()
{
    if (!m_isPlaying)
        return;
    const qint64 step = framesPerTick(m_playbackRate);
    setPlayheadFrame(clampedToTimeline(saturatingAdd(m_playheadFrame, step)));

    // Comes before the loop check, so an end reached on this tick stops playback even while
    // looping is on.
    if (m_playOnceEnd && m_playheadFrame >= *m_playOnceEnd) {
        pause();
        return;
    }

    if (m_loopEnabled && m_loopRange) {
        // With a loop of 100 to 200 at rate 4, frame 198 goes to 202 and back to 100; at rate -4,
        // frame 102 goes to 98 and then to 200.
        if (m_playheadFrame >= m_loopRange->upperBound)
            setPlayheadFrame(clampedToTimeline(m_loopRange->lowerBound));
        else if (m_playheadFrame <= m_loopRange->lowerBound && m_playbackRate < 0)
            setPlayheadFrame(clampedToTimeline(m_loopRange->upperBound));
        // While looping the ends of the timeline never stop playback.
        return;
    }

    // Frame 0 stops only reverse play, while a timeline of zero length pauses on its first tick.
    if (m_playheadFrame >= m_timelineDurationFrames)
        pause();
    else if (m_playheadFrame <= 0 && m_playbackRate < 0)
        pause();
}

} // namespace oryn
