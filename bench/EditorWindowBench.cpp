// The real editor window, offscreen, opening a 10,000-clip project and then
// rippling it, then going back to the project browser (until its entries are
// refreshed from their packages): the longest stretch the GUI thread spent without
// returning to its event loop (a zero-interval timer fires once per turn; the gap
// between two fires is the time the thread was busy elsewhere), the thread's own
// CPU time per turn, the stretches over one frame, the time until the timeline is
// editable and the peak resident memory.
// Goals, on the GUI thread's own CPU time between two turns (on a busy machine the
// wall-clock gap also holds the time its core was given to other processes; it is
// printed beside each): under 16 ms, painting included, while the project opens
// (until the window has settled), while ripple edits at 10,000 clips redraw, and
// while the browser comes back, and under 16 ms painting aside while it opens.
// Memory has no goal. With ORYN_BENCH_STALL_LOG set, each stall's start and
// end (CLOCK_MONOTONIC) go to stderr, to match against `perf record -k CLOCK_MONOTONIC`,
// and so does each turn whose own CPU time passed a frame, with its painting share
// and where its time went: what the event loop dispatched (event and receiver
// class, with everything delivered inside it) and the innermost deliveries
// (ORYN_BENCH_STALL_LOG_MS lowers that threshold from a frame); and each turn that
// painted over a third of the window, with what in it may have asked for that
// (large widgets shown, hidden, moved, raised or restyled). ORYN_BENCH_STALL_LOG_PLAIN
// keeps only each turn's CPU and painting times, whose breakdown costs the GUI thread
// enough to lengthen the turns it explains; each measured stretch's start and end
// are logged as PROBE lines.

#include "BenchHarness.h"
#include "BenchMedia.h"
#include "BigProject.h"
#include "HeadlineSet.h"
#include "StallProbe.h"

#include "App/Editor/EditorSession.h"
#include "App/Editor/UI/EditorProjectLoadOverlay.h"
#include "App/Editor/UI/ORYNEditorLayout.h"
#include "App/ORYNApp.h"
#include "App/ProjectStoresCatalog.h"
#include "App/UI/MainWindow.h"
#include "Core/Engine/FrameMath.h"
#include "Core/Engine/Timeline/TrimClipCommand.h"
#include "Core/Models/Project/Project.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/TimelineViewState.h"
#include "Platform/Foundation/Scheduler.h"
#include "Platform/Foundation/StandardLocations.h"
#include "Platform/Foundation/UserDefaults.h"

#include "../tests/support/MediaFixtures.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace {

using namespace oryn;
using oryn::test::MediaFixtures;
namespace bench = oryn::bench;
using bench::StallProbe;

constexpr double kFrameMs = bench::kStallFrameMs;

// The fixture cache every benchmark shares.
using oryn::bench::fixtures;

using bench::statusMB;

/// Peak resident memory since the last reset, in MB.
double peakResidentMB()
{
    return statusMB("VmHWM:");
}

/// Resident memory now, in MB.
double residentMB()
{
    return statusMB("VmRSS:");
}

/// Starts a new peak for VmHWM at what the process holds now. Memory earlier cases
/// of this process still hold (heap and clip pool blocks are kept for reuse) stays
/// in it: the resident size at the reset is reported beside the peak.
void resetPeakResident()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

/// Runs the event loop for `ms` milliseconds (short ones in a smoke run, which
/// judges no stall).
void spin(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

void EditorWindowOpen10kClipsAndRipple(benchmark::State& state)
{
    const QString media = fixtures().indexedH264Mp4();
    if (media.isEmpty()) {
        state.SkipWithError("the media fixture could not be made");
        return;
    }
    QTemporaryDir dir;
    StandardLocations::setOverrideRoot(dir.path());
    double openStall = 0, editStall = 0, browserStall = 0, openTurnCpu = 0, editTurnCpu = 0, browserTurnCpu = 0,
           editableMs = 0, shownMs = 0, peakMB = 0, beforeOpenMB = 0, openCallMs = 0, openCpu = 0, editCpu = 0;
    int openOver = 0, editOver = 0, openOverCpu = 0, editOverCpu = 0;
    for (auto _ : state) {
        UserDefaults defaults(dir.path() + QStringLiteral("/defaults.ini"));
        const std::optional<QString> written =
            bench::writeBigProjectPackage(dir.path(), QStringLiteral("Big %1").arg(state.iterations()), media);
        if (!written) {
            state.SkipWithError("the package could not be made");
            return;
        }
        const QString package = *written;

        // The project is in the catalog already, as one the user made or opened before.
        ProjectStoresCatalog catalog;
        const auto registered = catalog.registerProjectPackage(package, {});
        if (!registered) {
            state.SkipWithError("the package could not be registered");
            return;
        }
        ORYNApp::Dependencies deps;
        deps.isAuthenticated = [] { return true; };
        deps.refreshAccessTokenIfNeeded = [] {};
        deps.defaults = &defaults;
        deps.scheduler = &Scheduler::shared();
        deps.catalog = &catalog;
        deps.homeFolder = dir.path();
        ORYNApp app(std::move(deps));
        app::MainWindow window(app);
        window.show();
        app.windowContentShown();
        spin(bench::pick(500, 50));

        // From the project browser's "open" on.
        resetPeakResident();
        beforeOpenMB = residentMB();
        StallProbe probe;
        QElapsedTimer sinceOpen;
        probe.start();
        sinceOpen.start();
        QElapsedTimer openCall;
        openCall.start();
        app.openProject(registered->id);
        openCallMs = double(openCall.nsecsElapsed()) / 1e6;
        // A large package is checked in a job; the editor opens when it has passed.
        if (app.isOpeningProject()) {
            QEventLoop checked;
            QObject::connect(&app, &ORYNApp::changed, &checked, [&] {
                if (!app.isOpeningProject())
                    checked.quit();
            });
            QTimer::singleShot(60000, &checked, &QEventLoop::quit);
            checked.exec();
        }
        EditorSession* session = window.editorSession();
        if (!session) {
            state.SkipWithError("the editor did not open");
            return;
        }
        if (session->isProjectLoading()) {
            QEventLoop opened;
            QObject::connect(session, &EditorSession::projectOpened, &opened, &QEventLoop::quit);
            QTimer::singleShot(60000, &opened, &QEventLoop::quit);
            opened.exec();
        }
        editableMs = double(sinceOpen.nsecsElapsed()) / 1e6;
        // The load overlay goes a few turns later, once the views have taken the
        // project in: until then the window shows it, not the timeline.
        shownMs = editableMs;
        QTimer uncovered;
        uncovered.setInterval(0);
        if (const auto* layout = window.findChild<ORYNEditorLayout*>(); layout && layout->projectLoadOverlay()) {
            const QPointer<QWidget> overlay(layout->projectLoadOverlay());
            QObject::connect(&uncovered, &QTimer::timeout, [&] {
                if (!overlay || !overlay->isVisible()) {
                    shownMs = double(sinceOpen.nsecsElapsed()) / 1e6;
                    uncovered.stop();
                }
            });
            uncovered.start();
        }
        const auto timeline = session->store().currentTimeline();
        if (!timeline
            || timeline->primaryStoryline.size() + timeline->connectedClips.size() != bench::bigProjectClips()) {
            state.SkipWithError("the project did not open");
            return;
        }
        // What follows an open (views filling, first paints, media checks) is part of it.
        spin(bench::pick(2000, 100));
        uncovered.stop();
        probe.stop();
        openStall = double(probe.longestMs());
        openCpu = probe.longestCpuMs();
        openTurnCpu = probe.longestTurnCpuMs();
        openOver = probe.overFrame();
        openOverCpu = probe.overFrameCpu();

        // Ripple trims near the start, so every clip in view moves and is redrawn.
        session->store().viewState().setEditMode(TimelineEditMode::constrained);
        probe.start();
        const int edits = bench::pick(10, 3);
        for (int e = 0; e < edits; ++e) {
            QTimer::singleShot(0, session, [session, e] {
                const Timeline now = *session->store().currentTimeline();
                const Clip& target = now.primaryStoryline.at(3 + e);
                session->store().execute(std::make_shared<const TrimClipCommand>(
                    now, target.id, TimelineTrimEdge::end, frames::endOf(target) - 1 - e % 2, true));
            });
            spin(bench::pick(150, 20));
        }
        probe.stop();
        editStall = probe.longestMs();
        editCpu = probe.longestCpuMs();
        editTurnCpu = probe.longestTurnCpuMs();
        editOver = probe.overFrame();
        editOverCpu = probe.overFrameCpu();
        peakMB = peakResidentMB();

        // Back to the project browser, until its entries are refreshed from the packages.
        // The call runs on a turn of the event loop, as a click's handler does, so the
        // turns after it (the editor's screen and session going, the browser's first
        // paint) are measured as the application has them.
        const QPointer<EditorSession> leaving(session);
        probe.start();
        {
            QEventLoop returned;
            QTimer::singleShot(0, &app, [&] {
                app.returnToProjectBrowser();
                returned.quit();
            });
            returned.exec();
        }
        if (app.isRefreshingProjectCatalog()) {
            QEventLoop refreshed;
            QObject::connect(&app, &ORYNApp::changed, &refreshed, [&] {
                if (!app.isRefreshingProjectCatalog())
                    refreshed.quit();
            });
            QTimer::singleShot(60000, &refreshed, &QEventLoop::quit);
            refreshed.exec();
        }
        // The session goes on a later turn (a deferred delete); on a loaded machine
        // that turn can come after the spin below, so the probe waits for it first.
        if (leaving) {
            QEventLoop gone;
            QObject::connect(leaving.data(), &QObject::destroyed, &gone, &QEventLoop::quit);
            QTimer::singleShot(600000, &gone, &QEventLoop::quit);
            gone.exec();
        }
        spin(bench::pick(100, 20));
        probe.stop();
        if (leaving) {
            state.SkipWithError("the editor's session outlived the measured return");
            return;
        }
        browserStall = probe.longestMs();
        browserTurnCpu = probe.longestTurnCpuMs();
    }
    StandardLocations::setOverrideRoot(oryn::bench::dataRoot());
    state.counters["editable_ms"] = editableMs;
    state.counters["overlay_gone_ms"] = shownMs;
    state.counters["open_stall_ms"] = openStall;
    state.counters["edit_stall_ms"] = editStall;
    state.counters["browser_stall_ms"] = browserStall;
    state.counters["peak_rss_mb"] = peakMB;
    state.counters["rss_before_open_mb"] = beforeOpenMB;
    state.counters["open_call_ms"] = openCallMs;
    state.counters["open_cpu_ms"] = openCpu;
    state.counters["edit_cpu_ms"] = editCpu;
    std::printf("== Editor window, %d clips (%s)\n", bench::bigProjectClips(), qPrintable(bench::loadAverage()));
    std::printf("   editable after %.0f ms, the load overlay gone after %.0f ms; turns over %.0f ms of GUI-thread CPU: "
                "%d while opening, %d while rippling (by the wall clock %d and %d); peak resident %.0f MB\n",
                editableMs, shownMs, kFrameMs, openOverCpu, editOverCpu, openOver, editOver, peakMB);
    std::printf("   of the peak, %.0f MB was resident before the project opened: the project browser, and what "
                "earlier cases of this run keep for reuse; the project itself added up to %.0f MB\n",
                beforeOpenMB, std::max(0.0, peakMB - beforeOpenMB));
    std::printf("   longest stall %.1f ms opening, %.1f ms rippling; of it the GUI thread's own CPU outside painting "
                "%.1f ms opening, %.1f ms rippling\n",
                openStall, editStall, openCpu, editCpu);
    std::printf("   longest GUI-thread CPU of one turn, painting included: %.1f ms opening, %.1f ms rippling, %.1f ms "
                "returning to the project browser (%.1f ms wall)\n",
                openTurnCpu, editTurnCpu, browserTurnCpu, browserStall);
    std::printf("   the project browser's open call alone (stamping the catalog, starting the package check) held the "
                "GUI thread %.1f ms\n",
                openCallMs);
    // CPU rather than wall time: on a busy machine the wall-clock stall also counts
    // the core given to other processes. What a user sees is a turn's whole
    // GUI-thread CPU, its painting counted.
    bench::judgeAtMost(
        QStringLiteral("Editor window opening 10,000 clips: longest GUI-thread CPU of one turn, painting included <= "
                       "16 ms"),
        openTurnCpu, kFrameMs, bench::cpuMsBesideWall(openStall));
    bench::judgeAtMost(QStringLiteral("Editor window ripple trims at 10,000 clips: longest GUI-thread CPU of one turn, "
                                      "painting included <= 16 ms"),
                       editTurnCpu, kFrameMs, bench::cpuMsBesideWall(editStall));
    bench::judgeAtMost(QStringLiteral("Returning to the project browser from 10,000 clips: longest GUI-thread CPU of "
                                      "one turn, painting included <= 16 ms"),
                       browserTurnCpu, kFrameMs, bench::cpuMsBesideWall(browserStall));
    bench::judgeAtMost(
        QStringLiteral("Editor window opening 10,000 clips: longest GUI-thread CPU outside painting <= 16 ms"), openCpu,
        kFrameMs, bench::cpuMsBesideWall(openStall));
}
BENCHMARK(EditorWindowOpen10kClipsAndRipple)->Iterations(1)->Unit(benchmark::kMillisecond);
[[maybe_unused]] const bool editorWindowOpen10kClipsAndRippleIsHeadline =
    oryn::bench::headline({"EditorWindowOpen10kClipsAndRipple"});

} // namespace
