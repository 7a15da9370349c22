#pragma once

#include "Core/Models/Timeline/ClosedFrameRange.h"
#include "Platform/Foundation/Scheduler.h"

#include <QList>
#include <QObject>

#include <memory>
#include <optional>

namespace oryn {

class FrameTimer;

/// The transport clock of one editor window. It owns the playhead (a frame at the
/// configured rate), the play state, the rate and the loop, and moves the
/// playhead from a repeating timer; the viewer follows what it publishes.
///
/// The clock is frame-stepped: each timer fire queues one tick, and each tick
/// moves the playhead by a whole number of frames (the rounded magnitude of the
/// rate, at least 1), however late it runs. A busy main thread therefore slows
/// playback instead of skipping.
///
/// Invariants kept by the engine's own operations: frameRate() ≥ 1 and finite;
/// timelineDurationFrames() ≥ 0; after any operation that moves the playhead it
/// lies within 0 … timelineDurationFrames(). A holder may write the five public
/// fields directly (views bind to them); such a playhead is not clamped until
/// the next engine operation moves it. At most one timer runs at a time.
///
/// Threads: main thread only. Timing goes through the injected Scheduler, so a
/// FakeScheduler drives it without waiting.
class PlaybackEngine : public QObject {
    Q_OBJECT
public:
    explicit PlaybackEngine(Scheduler& scheduler = Scheduler::shared(), QObject* parent = nullptr);
    ~PlaybackEngine() override;

    // Published fields, readable and writable by any holder.
    bool isPlaying() const { return m_isPlaying; }
    void setIsPlaying(bool playing);
    double playbackRate() const { return m_playbackRate; }
    void setPlaybackRate(double rate);
    qint64 playheadFrame() const { return m_playheadFrame; }
    void setPlayheadFrame(qint64 frame);
    const std::optional<ClosedFrameRange>& loopRange() const { return m_loopRange; }
    /// A range whose lower bound lies above its upper bound is stored as no range.
    void setLoopRange(std::optional<ClosedFrameRange> range);
    bool loopEnabled() const { return m_loopEnabled; }
    void setLoopEnabled(bool enabled);

    // Private state, readable for the views and for tests.
    double frameRate() const { return m_frameRate; }
    qint64 timelineDurationFrames() const { return m_timelineDurationFrames; }
    std::optional<qint64> playOnceEnd() const { return m_playOnceEnd; }
    bool hasTimer() const { return m_timer != nullptr; }
    /// Tick interval of the running timer, in frames per second (its rate when started).
    std::optional<double> timerRate() const;

    /// Rate at least 1 (a rate that is not finite counts as 1), duration at least 0;
    /// pulls the playhead back inside. A running timer keeps its old interval.
    void configure(double frameRate, qint64 durationFrames);
    void togglePlayPause();
    /// Stops playing and drops the timer and any play-once end; the rate stays.
    void pause();
    /// Flips looping; turning it on without a range loops the whole timeline.
    void toggleLoop();
    /// Loops start … end (not clamped to the timeline); end < start removes the loop.
    void setLoop(qint64 start, qint64 end);
    /// Plays from `start` (clamped) until the playhead reaches `end` (not clamped).
    void playOnce(qint64 start, qint64 end);
    /// Moves to the largest edit frame before the playhead, or 0.
    void jumpToPreviousEdit(const QList<qint64>& editFrames);
    /// Moves to the smallest edit frame after the playhead, or the timeline's end.
    void jumpToNextEdit(const QList<qint64>& editFrames);
    void seek(qint64 frame);
    void step(qint64 frames);
    void shuttleReverse();
    void shuttleForward();

    /// The shuttle tables: the new rate as a function of the current one only.
    static double shuttleForwardRate(double current);
    static double shuttleReverseRate(double current);
    /// Frames one tick moves at `rate`: |rate| rounded half away from zero, at
    /// least 1, negative when the rate is.
    static qint64 framesPerTick(double rate);

Q_SIGNALS:
    /// Any published or private field changed.
    void changed();
    /// The playhead moved (also announced through changed()).
    void playheadFrameChanged(qint64 frame);

private:
    void restartTimer();
    void dropTimer();
    void tick();
    qint64 clampedToTimeline(qint64 frame) const;
    void startPlaying(double rate);
    void setPlayOnceEnd(std::optional<qint64> end);

    Scheduler& m_scheduler;
    bool m_isPlaying = false;
    double m_playbackRate = 1.0;
    qint64 m_playheadFrame = 0;
    std::optional<ClosedFrameRange> m_loopRange;
    bool m_loopEnabled = false;
    std::unique_ptr<FrameTimer> m_timer;
    double m_frameRate = 30.0;
    qint64 m_timelineDurationFrames = 0;
    std::optional<qint64> m_playOnceEnd;
    // Bumped whenever the timer is replaced or dropped, so a tick queued by an
    // earlier timer does not move the playhead of a later run.
    quint64 m_timerGeneration = 0;
};

} // namespace oryn
