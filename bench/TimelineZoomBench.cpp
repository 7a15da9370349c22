// Zooming and scrolling a two-hour programme of 5,000 cuts in the timeline
// canvas, as a user does it: Ctrl+wheel notches at the pointer from the whole
// programme in view to the closest zoom and back, and scrolls of most of a view
// along it at both ends of the range. Each step is one event-loop turn, its
// repaint another or the same. Goal: no turn of the GUI thread takes over 16 ms of
// its own CPU time (CLOCK_THREAD_CPUTIME_ID), painting included, however long the
// programme: a zoom must not cost a walk over every clip.

#include "BenchHarness.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/TimelineViewState.h"
#include "Platform/Foundation/StandardLocations.h"
#include "Platform/Foundation/UserDefaults.h"
#include "StallProbe.h"
#include "Views/Editor/Timeline/TimelineCanvasView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QWheelEvent>

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <vector>

namespace oryn {
namespace {

namespace bench = oryn::bench;

constexpr qint64 kProgrammeRate = 30;
constexpr qint64 kProgrammeFrames = 2 * 60 * 60 * kProgrammeRate;

/// `cuts` cuts spread evenly over two hours on the storyline, with a title above
/// every fourth shot and music under every eighth.
Project longProgramme(qint64 cuts)
{
    Timeline timeline;
    timeline.id = QStringLiteral("T1");
    timeline.name = QStringLiteral("Programme");
    timeline.frameRate = kProgrammeRate;
    const qint64 shots = cuts + 1;
    for (qint64 i = 0; i < shots; ++i) {
        Clip clip;
        clip.id = QStringLiteral("shot-%1").arg(i);
        clip.name = QStringLiteral("Shot %1").arg(i);
        clip.assetId = QStringLiteral("asset-%1").arg(i % 40);
        clip.timelineStartFrame = i * kProgrammeFrames / shots;
        clip.durationFrames = (i + 1) * kProgrammeFrames / shots - clip.timelineStartFrame;
        clip.sourceOutFrame = clip.durationFrames;
        timeline.primaryStoryline.append(clip);
    }
    for (qint64 i = 0; i < shots; i += 4) {
        const Clip& parent = timeline.primaryStoryline.at(i);
        Clip child;
        const bool music = i % 8 == 4;
        child.id = QStringLiteral("%1-%2").arg(music ? QStringLiteral("music") : QStringLiteral("title")).arg(i);
        child.name = music ? QStringLiteral("Music %1").arg(i) : QStringLiteral("Title %1").arg(i);
        child.type = music ? NLEClipType::audio : NLEClipType::title;
        child.layerIndex = music ? -1 : 1;
        child.timelineStartFrame = parent.timelineStartFrame + 2;
        child.durationFrames = std::max<qint64>(parent.durationFrames - 4, 1);
        child.sourceOutFrame = child.durationFrames;
        child.parentClipId = parent.id;
        child.connectionFrame = child.timelineStartFrame;
        timeline.connectedClips.append(child);
    }
    timeline.durationFrames = kProgrammeFrames;
    Project project;
    project.id = QStringLiteral("ZOOM");
    project.timelines.append(timeline);
    return project;
}

void settleTurns(int turns)
{
    for (int i = 0; i < turns; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void TimelineZoomLongProgramme(benchmark::State& state)
{
    const qint64 cuts = bench::pick<qint64>(5'000, 500);
    const int notches = bench::pick(60, 6);
    const int scrolls = bench::pick(30, 3);
    QTemporaryDir dir;
    StandardLocations::setOverrideRoot(dir.path());
    double longestTurnCpu = 0;
    double longestTurnCpuOutsidePaint = 0;
    int steps = 0;
    double fitPpf = 0;
    double closestPpf = 0;
    qsizetype mostPainted = 0;
    for (auto _ : state) {
        UserDefaults defaults(dir.path() + QStringLiteral("/defaults.ini"));
        EditorStore store(longProgramme(cuts), &defaults);
        TimelineCanvasView view(store, nullptr, nullptr);
        view.resize(1600, 420);
        view.show();
        store.viewState().fitToLength(kProgrammeFrames, view.viewport()->width());
        settleTurns(20);
        fitPpf = store.viewState().timelinePixelsPerFrame();
        closestPpf = fitPpf;

        // One step per timer turn: wheel notches at the middle of the view, in or
        // out, and scrolls of most of a view to the right.
        QWidget* viewport = view.viewport();
        const auto notch = [viewport](int direction) {
            const QPointF at(viewport->width() / 2.0, viewport->height() / 2.0);
            QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, 120 * direction), Qt::NoButton,
                              Qt::ControlModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(viewport, &wheel);
        };
        const auto scroll = [&view] {
            QScrollBar* bar = view.horizontalScrollBar();
            bar->setValue(bar->value() + bar->pageStep() * 3 / 4);
        };
        std::vector<std::function<void()>> plan;
        for (int i = 0; i < scrolls; ++i)
            plan.emplace_back(scroll);
        for (int i = 0; i < notches; ++i)
            plan.emplace_back([&notch] { notch(1); });
        for (int i = 0; i < scrolls; ++i)
            plan.emplace_back(scroll);
        for (int i = 0; i < notches; ++i)
            plan.emplace_back([&notch] { notch(-1); });
        for (int i = 0; i < scrolls; ++i)
            plan.emplace_back(scroll);

        bench::StallProbe probe;
        probe.start();
        QEventLoop loop;
        QTimer driver;
        driver.setInterval(0);
        std::size_t next = 0;
        QObject::connect(&driver, &QTimer::timeout, &loop, [&] {
            if (next == plan.size()) {
                driver.stop();
                // The last step's repaint comes on a later turn.
                QTimer::singleShot(0, &loop, [&loop] { QTimer::singleShot(0, &loop, &QEventLoop::quit); });
                return;
            }
            plan[next++]();
            closestPpf = std::max(closestPpf, store.viewState().timelinePixelsPerFrame());
            mostPainted = std::max(mostPainted, view.lastPaintedClipCount());
        });
        // Bounded only against a fault: the plan ends in a few seconds.
        QTimer::singleShot(10 * 60 * 1000, &loop, &QEventLoop::quit);
        driver.start();
        loop.exec();
        probe.stop();
        longestTurnCpu = std::max(longestTurnCpu, probe.longestTurnCpuMs());
        longestTurnCpuOutsidePaint = std::max(longestTurnCpuOutsidePaint, probe.longestCpuMs());
        steps = int(next);
    }
    state.counters["longest_turn_cpu_ms"] = longestTurnCpu;
    state.counters["longest_cpu_outside_paint_ms"] = longestTurnCpuOutsidePaint;
    state.counters["steps"] = steps;
    state.counters["fit_ppf"] = fitPpf;
    state.counters["closest_ppf"] = closestPpf;
    state.counters["goal_ms"] = bench::kStallFrameMs;
    bench::judgeAtMost(
        QStringLiteral("Timeline zoom and scroll, two hours of 5,000 cuts: longest GUI-thread turn CPU <= 16 ms"),
        longestTurnCpu, bench::kStallFrameMs,
        QStringLiteral("ms (painting aside %1 ms; %2 steps of zoom and scroll from %3 to %4 px per frame, "
                       "up to %5 clips painted at once)")
            .arg(longestTurnCpuOutsidePaint, 0, 'f', 2)
            .arg(steps)
            .arg(fitPpf, 0, 'g', 3)
            .arg(closestPpf, 0, 'g', 3)
            .arg(mostPainted));
    StandardLocations::setOverrideRoot(bench::dataRoot());
}
BENCHMARK(TimelineZoomLongProgramme)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace oryn
