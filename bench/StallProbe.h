#pragma once
// A probe of the GUI thread's responsiveness for benchmarks that keep the event
// loop running while work goes on elsewhere. Goals judge the GUI thread's own CPU
// time per turn (longestTurnCpuMs, longestCpuMs) and the count of turns over a
// frame by it; the wall-clock gap (longestMs) is printed beside them, since on a
// busy machine it also holds the time the core was given to other processes.

#include "BenchHarness.h"
#include "ThreadCpu.h"

#include <QApplication>
#include <QByteArray>
#include <QElapsedTimer>
#include <QEvent>
#include <QHash>
#include <QMetaEnum>
#include <QMetaObject>
#include <QObject>
#include <QPaintEvent>
#include <QRegion>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <utility>
#include <vector>

namespace oryn::bench {

/// The longest gap between event-loop turns that still makes every display frame.
inline constexpr double kStallFrameMs = 16.0;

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
    /// A smoke run judges no gap, so there the probe always sleeps between looks
    /// instead of keeping a core busy for the case's whole length.
    explicit StallProbe(int intervalMs = 0)
    {
        if (smoke())
            intervalMs = std::max(intervalMs, 5);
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
        m_overFrameCpu = 0;
        m_paint = 0;
        m_inPaint = false;
        m_clock.start();
        m_last = 0;
        m_lastCpu = threadCpuNs();
        m_spanStart = m_lastCpu;
        m_logTurns = qEnvironmentVariableIsSet("ORYN_BENCH_STALL_LOG");
        m_logShares = m_logTurns && !qEnvironmentVariableIsSet("ORYN_BENCH_STALL_LOG_PLAIN");
        clearShares(m_lastCpu);
        qApp->installEventFilter(this);
        m_timer.start();
        if (m_logTurns)
            logMark("start");
    }
    void stop()
    {
        turn();
        m_spanCpu = threadCpuNs() - m_spanStart;
        m_timer.stop();
        qApp->removeEventFilter(this);
        if (m_logTurns)
            logMark("stop");
    }
    double longestMs() const { return double(m_longest) / 1e6; }
    /// The longest CPU time of the GUI thread between two turns, painting aside.
    double longestCpuMs() const { return double(m_longestCpu) / 1e6; }
    /// The longest CPU time of the GUI thread between two turns, painting included.
    double longestTurnCpuMs() const { return double(m_longestTurnCpu) / 1e6; }
    /// Gaps between turns longer than a frame by the wall clock.
    int overFrame() const { return m_overFrame; }
    /// Turns whose GUI-thread CPU time, painting included, passed a frame.
    int overFrameCpu() const { return m_overFrameCpu; }
    /// The GUI thread's CPU time from start() to stop(), in seconds: what to take from
    /// the process's CPU over that span for the workers' share (a probe that looks at
    /// every turn keeps the thread busy).
    double spanCpuSeconds() const { return double(m_spanCpu) / 1e9; }

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        if (m_logShares)
            share(receiver, event, quintptr(__builtin_frame_address(0)));
        if (m_logShares && receiver->isWidgetType())
            notePainting(static_cast<QWidget*>(receiver), event);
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
    /// For the log: the part of each window painted this turn, and what may have asked
    /// for a large repaint (a widget covering a fifth of its window or more shown,
    /// hidden, moved, resized, raised or restyled).
    void notePainting(QWidget* widget, QEvent* event)
    {
        QWidget* window = widget->window();
        const double whole = double(window->width()) * window->height();
        if (whole <= 0)
            return;
        const QEvent::Type type = event->type();
        if (type == QEvent::Paint) {
            m_painted += static_cast<QPaintEvent*>(event)->region().translated(widget->mapTo(window, QPoint()));
            m_paintedWindow = window->size();
            return;
        }
        if (type != QEvent::Show && type != QEvent::Hide && type != QEvent::Move && type != QEvent::Resize
            && type != QEvent::ZOrderChange && type != QEvent::StyleChange && type != QEvent::PaletteChange)
            return;
        // A widget not yet laid out (640 x 480) and not shown asks for nothing.
        if (double(widget->width()) * widget->height() < 0.2 * whole || m_paintCauses.size() > 2000
            || ((type == QEvent::StyleChange || type == QEvent::PaletteChange) && !widget->isVisible()))
            return;
        m_paintCauses += QByteArray(QMetaEnum::fromType<QEvent::Type>().valueToKey(type)) + ' '
            + widget->metaObject()->className() + " \"" + widget->objectName().toUtf8() + "\"; ";
    }
    /// Marks in the log where a measured stretch starts and ends.
    static void logMark(const char* what)
    {
        timespec mono{};
        clock_gettime(CLOCK_MONOTONIC, &mono);
        std::fprintf(stderr, "PROBE %s %.6f\n", what, double(mono.tv_sec) + double(mono.tv_nsec) / 1e9);
    }
    /// Logs a turn that painted more than a third of a window, with its painting time.
    void logPainted()
    {
        qint64 area = 0;
        for (const QRect& r : m_painted)
            area += qint64(r.width()) * r.height();
        const double whole = double(m_paintedWindow.width()) * m_paintedWindow.height();
        if (whole > 0 && double(area) > whole / 3) {
            timespec mono{};
            clock_gettime(CLOCK_MONOTONIC, &mono);
            std::fprintf(stderr, "PAINTED %.6f %.0f%% of the window in %.1f ms; asked for by: %s\n",
                         double(mono.tv_sec) + double(mono.tv_nsec) / 1e9, 100.0 * double(area) / whole,
                         double(m_paint) / 1e6,
                         m_paintCauses.isEmpty() ? "(an earlier turn)" : m_paintCauses.constData());
        }
        m_painted = QRegion();
        m_paintCauses.clear();
    }
    /// Turns whose own CPU time passes this many milliseconds are broken down in the
    /// log: a frame, or ORYN_BENCH_STALL_LOG_MS when that is set, to see the turns
    /// that come near one.
    static double logThresholdMs()
    {
        bool ok = false;
        const double ms = qEnvironmentVariable("ORYN_BENCH_STALL_LOG_MS").toDouble(&ok);
        return ok && ms > 0 ? ms : kStallFrameMs;
    }
    void turn()
    {
        if (m_logShares)
            logPainted();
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
        if (double(cpu - m_lastCpu) / 1e6 > logThresholdMs() && qEnvironmentVariableIsSet("ORYN_BENCH_STALL_LOG")) {
            // A turn whose own CPU time passed a frame, with the part spent painting.
            timespec mono{};
            clock_gettime(CLOCK_MONOTONIC, &mono);
            const double end = double(mono.tv_sec) + double(mono.tv_nsec) / 1e9;
            std::fprintf(stderr, "TURN %.6f %.6f cpu %.1f ms, painting %.1f ms\n", end - double(gap) / 1e9, end,
                         double(cpu - m_lastCpu) / 1e6, double(m_paint) / 1e6);
            if (m_logShares)
                printShares(cpu);
        }
        m_longestCpu = std::max(m_longestCpu, cpu - m_lastCpu - m_paint);
        m_longestTurnCpu = std::max(m_longestTurnCpu, cpu - m_lastCpu);
        if (double(cpu - m_lastCpu) / 1e6 > kStallFrameMs)
            ++m_overFrameCpu;
        m_lastCpu = cpu;
        m_paint = 0;
        clearShares(cpu);
    }

    /// Charges the CPU time since the last event to the event then delivered (by
    /// event type and receiver class), for the breakdown of a long turn: each
    /// innermost delivery its own time, and each outermost one (what the event loop
    /// dispatched) its time with everything it delivered inside it. A delivery has
    /// returned once another one starts at the depth where the running event loop
    /// dispatches.
    void share(QObject* receiver, QEvent* event, quintptr depth)
    {
        const qint64 now = threadCpuNs();
        if (!m_shareKey.isEmpty())
            m_shares[m_shareKey] += now - m_shareStart;
        const char* type = QMetaEnum::fromType<QEvent::Type>().valueToKey(event->type());
        m_shareKey = (type ? QByteArray(type) : QByteArray::number(int(event->type()))) + ' '
            + receiver->metaObject()->className();
        if (!receiver->objectName().isEmpty())
            m_shareKey += " \"" + receiver->objectName().toUtf8() + '"';
        // A plain timer says little by itself: name what it belongs to.
        if ((event->type() == QEvent::Timer || receiver->objectName().startsWith(QLatin1String("qt_")))
            && receiver->parent())
            m_shareKey += QByteArray(" of ") + receiver->parent()->metaObject()->className();
        m_shareStart = now;
        // The event loop's own dispatch paths differ by a frame or two; a delivery from
        // inside a handler is several frames deeper.
        constexpr quintptr kSameLevel = 256;
        // The probe's own timer is dispatched by the loop that is running now: what it
        // dispatched sits at that depth.
        if (receiver == &m_timer && event->type() == QEvent::Timer)
            m_outerDepth = depth;
        if (m_outerKey.isEmpty() || depth + kSameLevel >= m_outerDepth) {
            closeOuter(now);
            m_outerKey = m_shareKey;
            m_outerStart = now;
        }
    }
    void closeOuter(qint64 now)
    {
        if (!m_outerKey.isEmpty())
            m_outer[m_outerKey] += now - m_outerStart;
        m_outerKey.clear();
    }
    static void printTop(const QHash<QByteArray, qint64>& times, const char* what)
    {
        std::vector<std::pair<qint64, QByteArray>> sorted;
        for (auto it = times.cbegin(); it != times.cend(); ++it)
            sorted.emplace_back(it.value(), it.key());
        std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        for (size_t i = 0; i < std::min<size_t>(sorted.size(), 8); ++i)
            std::fprintf(stderr, "   %6.2f ms  %s %s\n", double(sorted[i].first) / 1e6, what,
                         sorted[i].second.constData());
    }
    void printShares(qint64 now)
    {
        if (!m_shareKey.isEmpty())
            m_shares[m_shareKey] += now - m_shareStart;
        closeOuter(now);
        printTop(m_outer, "dispatched");
        printTop(m_shares, "own");
    }
    void clearShares(qint64 now)
    {
        m_shares.clear();
        m_shareKey.clear();
        m_outer.clear();
        m_outerKey.clear();
        m_shareStart = now;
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
    int m_overFrameCpu = 0;
    qint64 m_spanStart = 0;
    qint64 m_spanCpu = 0;
    bool m_logTurns = false;
    bool m_logShares = false;
    QRegion m_painted;
    QSize m_paintedWindow;
    QByteArray m_paintCauses;
    QHash<QByteArray, qint64> m_shares;
    QByteArray m_shareKey;
    qint64 m_shareStart = 0;
    QHash<QByteArray, qint64> m_outer;
    QByteArray m_outerKey;
    quintptr m_outerDepth = 0;
    qint64 m_outerStart = 0;
};

} // namespace oryn::bench
