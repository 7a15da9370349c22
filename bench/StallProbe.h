#pragma once
// A probe of the GUI thread's responsiveness for benchmarks that keep the event
// loop running while work goes on elsewhere.

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QObject>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace oryn::bench {

/// The longest gap between event-loop turns that still makes every display frame.
inline constexpr double kStallFrameMs = 16.0;

/// CPU time the calling thread has used, in nanoseconds.
inline qint64 threadCpuNs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return qint64(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

/// Gaps between event-loop turns, while started: a zero-interval timer fires once
/// per turn, and the gap between two fires is the time the thread was busy
/// elsewhere. Beside the wall-clock gap it keeps the GUI thread's own CPU time over
/// the gap less the time in paint events: on a busy machine the scheduler handing
/// the core to another process is not work of ours, and drawing the window is not
/// the open's work (decoding and file reads are, and they belong on workers).
class StallProbe : public QObject {
public:
    /// `intervalMs` 0 looks at every turn, which keeps the GUI thread spinning on a
    /// core of its own; a few milliseconds let it sleep between looks (a gap is
    /// then measured up to that much long), for benchmarks whose work needs every
    /// core the machine gives it.
    explicit StallProbe(int intervalMs = 0)
    {
        m_timer.setInterval(intervalMs);
        if (intervalMs > 0)
            m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] { turn(); });
    }
    void start()
    {
        m_longest = 0;
        m_longestCpu = 0;
        m_longestTurnCpu = 0;
        m_overFrame = 0;
        m_paint = 0;
        m_inPaint = false;
        m_clock.start();
        m_last = 0;
        m_lastCpu = threadCpuNs();
        qApp->installEventFilter(this);
        m_timer.start();
    }
    void stop()
    {
        turn();
        m_timer.stop();
        qApp->removeEventFilter(this);
    }
    double longestMs() const { return double(m_longest) / 1e6; }
    /// The longest CPU time of the GUI thread between two turns, painting aside.
    double longestCpuMs() const { return double(m_longestCpu) / 1e6; }
    /// The longest CPU time of the GUI thread between two turns, painting included.
    double longestTurnCpuMs() const { return double(m_longestTurnCpu) / 1e6; }
    int overFrame() const { return m_overFrame; }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        const bool painting = event->type() == QEvent::Paint || event->type() == QEvent::UpdateRequest
            || event->type() == QEvent::UpdateLater;
        if (painting == m_inPaint)
            return false;
        const qint64 now = threadCpuNs();
        if (painting)
            m_paintStart = now;
        else
            m_paint += now - m_paintStart;
        m_inPaint = painting;
        return false;
    }

private:
    void turn()
    {
        const qint64 now = m_clock.nsecsElapsed();
        const qint64 gap = now - m_last;
        if (double(gap) / 1e6 > kStallFrameMs && qEnvironmentVariableIsSet("ORYN_BENCH_STALL_LOG")) {
            timespec mono{};
            clock_gettime(CLOCK_MONOTONIC, &mono);
            const double end = double(mono.tv_sec) + double(mono.tv_nsec) / 1e9;
            std::fprintf(stderr, "STALL %.6f %.6f\n", end - double(gap) / 1e9, end);
        }
        m_longest = std::max(m_longest, gap);
        if (double(gap) / 1e6 > kStallFrameMs)
            ++m_overFrame;
        m_last = now;
        const qint64 cpu = threadCpuNs();
        if (double(cpu - m_lastCpu) / 1e6 > kStallFrameMs && qEnvironmentVariableIsSet("ORYN_BENCH_STALL_LOG")) {
            // A turn whose own CPU time passed a frame, with the part spent painting.
            timespec mono{};
            clock_gettime(CLOCK_MONOTONIC, &mono);
            const double end = double(mono.tv_sec) + double(mono.tv_nsec) / 1e9;
            std::fprintf(stderr, "TURN %.6f %.6f cpu %.1f ms, painting %.1f ms\n", end - double(gap) / 1e9, end,
                         double(cpu - m_lastCpu) / 1e6, double(m_paint) / 1e6);
        }
        m_longestCpu = std::max(m_longestCpu, cpu - m_lastCpu - m_paint);
        m_longestTurnCpu = std::max(m_longestTurnCpu, cpu - m_lastCpu);
        m_lastCpu = cpu;
        m_paint = 0;
    }

    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_longest = 0;
    qint64 m_lastCpu = 0;
    qint64 m_longestCpu = 0;
    qint64 m_longestTurnCpu = 0;
    qint64 m_paint = 0;
    qint64 m_paintStart = 0;
    bool m_inPaint = false;
    int m_overFrame = 0;
};

} // namespace oryn::bench
