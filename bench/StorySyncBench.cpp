// The story and sync tools at scale: the conform scan of 200 files against
// ffprobe reading the same primaries, the multicam sync of four three-minute
// angles against ffmpeg decoding the same sound, each with the GUI thread watched,
// and the storyflow board of 2,000 cards scrolled end to end frame by frame.

#include "BenchHarness.h"
#include "BenchMedia.h"
#include "StallProbe.h"
#include "ThreadCpu.h"

#include "Core/Models/Media/MediaAsset.h"
#include "Core/Store/ClipConform/ClipConformStore.h"
#include "Core/Store/CrashSafeUndoLog.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/MulticamSync/MulticamSyncStore.h"
#include "Platform/Foundation/StandardLocations.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Views/Panels/Timeline/Storyflow/ORYNStoryflowView.h"

#include "../tests/support/MulticamAngles.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>

namespace {

namespace bench = oryn::bench;
using namespace oryn;

// Runs the event loop until `busy` turns false, looking again after each `changed` signal, so a
// signal sent midway only costs another round. Work that has already ended returns at once. The
// store has to emit `changed` once more after its work is over, since nothing else wakes the loop
// and there is no timeout.
template <class Store>
void waitWhile(Store& store, const std::function<bool()>& busy)
{
    while (busy()) {
        // A fresh loop each time round: its destruction also drops the connection made to it, so
        // old connections don't pile up.
        QEventLoop loop;
        QObject::connect(&store, &Store::changed, &loop, &QEventLoop::quit);
        loop.exec();
    }
}

// Measures the commands one after another and adds up their times, so the wall time is that of a
// sequential run: three commands of 0.2 s give 0.6 s. A failure doesn't end the series; the sum is
// then marked failed and keeps the message of the last command that failed. An empty list gives an
// ok run of zero seconds.
bench::Run sumOf(const QList<std::pair<QString, QStringList>>& commands)
{
    bench::Run summed;
    summed.ok = true;
    for (const auto& [program, arguments] : commands) {
        const auto one = bench::measureProcess(program, arguments);
        summed.wallSeconds += one.wallSeconds;
        summed.cpuSeconds += one.cpuSeconds;
        if (!one.ok) {
            summed.ok = false;
            summed.failure = one.failure;
        }
    }
    return summed;
}

// Builds the assets and one ffprobe command for each, then measures whole scans round by round,
// with the peer's run after each. The wall time and the workers' CPU are judged or reported by
// their median, the GUI thread by its worst turn of any round.
void ConformScanTwoHundredFiles(benchmark::State& state)
{
    const int count = bench::pick(200, 4);
    // At most 20 clips are made and the assets take turns with them: with 200 assets, A0, A20 and
    // A40 name the same file, and each file is scanned ten times under different ids.
    const QStringList clips = bench::cameraClips(std::min(count, 20), 1, 640, 360);
    QList<MediaAsset> assets;
    std::vector<bench::Command> probes;
    for (int i = 0; i < count; ++i) {
        MediaAsset asset;
        asset.id = QStringLiteral("A%1").arg(i);
        asset.name = QStringLiteral("Clip %1").arg(i);
        asset.filePath = clips.at(i % clips.size());
        // The rate is set here, not read from the clip: A0, A3, A6 and so on get 25, the others
        // 29.97, so a scan meets both.
        asset.frameRate = i % 3 ? 29.97 : 25;
        asset.width = 640;
        asset.height = 360;
        assets.append(asset);
        probes.push_back({QStringLiteral("ffprobe"),
                          {"-v", "error", "-select_streams", "v:0", "-show_entries", "stream=color_primaries", "-of",
                           "csv=p=0", asset.filePath}});
    }
    for (auto _ : state) {
        const QString loadBefore = bench::loadAverage();
        bench::Tool ours{QStringLiteral("oryn"), {}};
        bench::Tool peer{QStringLiteral("ffprobe"), {}};
        double longestCpu = 0;
        std::vector<double> workersCpu;
        for (int round = 0; round < bench::rounds(3); ++round) {
            // A new store each round, so that hasScanned() can't be answered by an earlier round's
            // scan.
            ClipConformStore store;
            bench::StallProbe probe;
            ours.runs.push_back(bench::measureInProcess([&] {
                // The probe starts and stops inside the measured call, so its span and the
                // process's CPU cover the same stretch and one can be taken from the other: 1.9 s
                // for the process less 1.2 s for the GUI thread leaves 0.7 s for the workers.
                probe.start();
                store.scan(assets);
                waitWhile(store, [&] { return store.isScanning(); });
                probe.stop();
                return store.hasScanned();
            }));
            longestCpu = std::max(longestCpu, probe.longestCpuMs());
            // The workers' CPU: the process's less the GUI thread's, which the probe keeps busy.
            workersCpu.push_back(ours.runs.back().cpuSeconds - probe.spanCpuSeconds());
            // Without peers the tool keeps an empty list of runs and is still handed to the
            // comparison.
            if (bench::peers())
                peer.runs.push_back(bench::measureProcessesSideBySide(probes, bench::usableCores()));
        }
        if (!ours.allOk()) {
            state.SkipWithError(qPrintable(ours.firstFailure()));
            return;
        }
        state.SetIterationTime(ours.medianWall());
        bench::printComparison(QStringLiteral("Conform scan, %1 files").arg(count), ours, {peer}, {}, loadBefore,
                               QStringLiteral("ours also applies the three rules to every file; the probes run "
                                              "as many at a time as there are cores"));
        // A smoke run scans 4 files, which says nothing about goals set for 200.
        if (!bench::smoke()) {
            bench::judgeAtMost(QStringLiteral("Conform scan of 200 files: workers' CPU < 2 s"),
                               bench::median(workersCpu), 2,
                               QStringLiteral("s of CPU (wall %1 s)").arg(ours.medianWall(), 0, 'f', 2));
            bench::judgeAtMost(QStringLiteral("Conform scan of 200 files: longest GUI-thread CPU per turn <= 16 ms"),
                               longestCpu, bench::kStallFrameMs, QStringLiteral("ms"));
        }
    }
}
// One iteration is enough because the function repeats its own rounds; the time reported is the
// median handed to SetIterationTime.
BENCHMARK(ConformScanTwoHundredFiles)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// Makes the angles once, then syncs them in a new store each round and compares that with ffmpeg's
// decodes run in sequence.
void MulticamSyncFourThreeMinuteAngles(benchmark::State& state)
{
    const int seconds = bench::pick(180, 12);
    auto& fixtures = bench::fixtures();
    QList<McSyncCandidate> candidates;
    QList<std::pair<QString, QStringList>> decodes;
    // Each pair is passed on to the angle fixture. The list's length sets the number of angles,
    // and its first entry is the one the peer pairs with each later one.
    const QList<std::pair<double, int>> leads{{0, 48000}, {0.4, 44100}, {1.25, 48000}, {-0.7, 44100}};
    for (qsizetype i = 0; i < leads.size(); ++i) {
        MediaAsset asset;
        asset.id = QStringLiteral("angle%1").arg(i);
        asset.name = asset.id;
        asset.filePath = test::MulticamAngles::angle(fixtures, leads.at(i).first, leads.at(i).second, seconds);
        asset.frameRate = 25;
        if (asset.filePath.isEmpty()) {
            state.SkipWithError("cannot make the angles");
            return;
        }
        // Appended before the loop below, which reads candidates.first() even for the first angle.
        candidates.append(MulticamSyncStore::candidateFor(asset, int(i), {}));
        // The peer decodes each pair's sound to mono at the analysis rate, as ours does.
        for (const QString& path : {candidates.first().filePath, asset.filePath})
            if (i > 0)
                decodes.append({QStringLiteral("ffmpeg"),
                                {"-nostdin", "-v", "error", "-i", path, "-ac", "1", "-ar", "8000", "-f", "f32le", "-y",
                                 "/dev/null"}});
    }
    for (auto _ : state) {
        const QString loadBefore = bench::loadAverage();
        bench::Tool ours{QStringLiteral("oryn"), {}};
        bench::Tool peer{QStringLiteral("ffmpeg"), {}};
        double longestCpu = 0;
        std::vector<double> workersCpu;
        for (int round = 0; round < bench::rounds(3); ++round) {
            MulticamSyncStore store;
            // Set before the probe and the measurement start, so that only the sync itself is
            // timed.
            store.setCandidates(candidates);
            bench::StallProbe probe;
            ours.runs.push_back(bench::measureInProcess([&] {
                probe.start();
                store.sync();
                waitWhile(store, [&] { return store.isSyncing(); });
                probe.stop();
                // A round counts only when all the candidates are aligned; three of four fails it.
                return store.alignedCount() == candidates.size();
            }));
            longestCpu = std::max(longestCpu, probe.longestCpuMs());
            // The workers' CPU: the process's less the GUI thread's, which the probe keeps busy.
            workersCpu.push_back(ours.runs.back().cpuSeconds - probe.spanCpuSeconds());
            if (bench::peers())
                peer.runs.push_back(sumOf(decodes));
        }
        if (!ours.allOk()) {
            state.SkipWithError("an angle was not aligned");
            return;
        }
        state.SetIterationTime(ours.medianWall());
        bench::printComparison(QStringLiteral("Multicam sync, 4 angles of %1 s").arg(seconds), ours, {peer}, {},
                               loadBefore, QStringLiteral("ours also cross-correlates; ffmpeg only decodes the sound"));
        if (!bench::smoke()) {
            bench::judgeAtMost(QStringLiteral("Multicam sync of 4 angles of 3 minutes: workers' CPU < 2 s"),
                               bench::median(workersCpu), 2,
                               QStringLiteral("s of CPU (wall %1 s)").arg(ours.medianWall(), 0, 'f', 2));
            bench::judgeAtMost(
                QStringLiteral("Multicam sync of 4 angles of 3 minutes: longest GUI-thread CPU per turn <= 16 ms"),
                longestCpu, bench::kStallFrameMs, QStringLiteral("ms"));
        }
    }
}
BENCHMARK(MulticamSyncFourThreeMinuteAngles)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// Scrolls the board by hand, without a running event loop, and times each step as one frame. The
// opening is timed apart and stays out of the reported time.
void StoryflowScrollTwoThousandCards(benchmark::State& state)
{
    const int count = bench::pick(2000, 100);
    QTemporaryDir scratch;
    // Points the app's storage at the scratch folder before any store exists. The folder is
    // removed when the function returns, so the root has to be put back before then.
    StandardLocations::setOverrideRoot(scratch.path());
    UserDefaults defaults(scratch.path() + QStringLiteral("/defaults.ini"));
    Timeline timeline;
    timeline.id = QStringLiteral("T");
    for (int i = 0; i < count; ++i) {
        Clip c;
        c.id = QStringLiteral("c%1").arg(i);
        c.name = QStringLiteral("Shot %1").arg(i);
        // Clips lie end to end: c2 starts at frame 60 and c3 at 90, and 2,000 clips fill 60,000
        // frames.
        c.timelineStartFrame = qint64(i) * 30;
        c.durationFrames = 30;
        c.editDetails().semanticRole = i % 2 ? QStringLiteral("broll") : QStringLiteral("dialogue");
        timeline.primaryStoryline.append(c);
    }
    timeline.durationFrames = qint64(count) * 30;
    Project project;
    project.id = QStringLiteral("BENCH");
    project.timelines.append(timeline);
    for (auto _ : state) {
        EditorStore store(project, &defaults);
        double slowest = 0;
        double slowestCpu = 0;
        double total = 0;
        int frames = 0;
        QElapsedTimer open;
        open.start();
        ORYNStoryflowView board(store, {}, {});
        board.show();
        // Lets the events pending from show() run before the viewport's width and the scroll range
        // are read; their time counts as opening.
        QCoreApplication::processEvents();
        const double openMs = double(open.nsecsElapsed()) / 1e6;
        QScrollBar* bar = board.scrollArea()->horizontalScrollBar();
        // An eighth of the viewport, so a width of 1200 moves 150 at a time. The floor of 1 keeps
        // the loop below from standing still when the viewport is narrower than 8 pixels.
        const int step = std::max(1, board.scrollArea()->viewport()->width() / 8);
        // The maximum is read anew at each step, so a range that changes while scrolling is
        // followed. A board that fits its viewport has a maximum of 0 and still gives one frame.
        for (int value = 0; value <= bar->maximum(); value += step) {
            QElapsedTimer frame;
            frame.start();
            const qint64 frameCpu = bench::threadCpuNs();
            bar->setValue(value);
            // repaint() draws at once, where update() would leave the drawing to an event loop
            // that isn't running here, outside the timed frame.
            board.scrollArea()->viewport()->repaint();
            // Carries out pending deleteLater() calls, so that the cost of discarding objects
            // falls in the frame and they don't gather over the scroll.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            const double ms = double(frame.nsecsElapsed()) / 1e6;
            // Kept apart from the slowest wall time: the two may come from different frames.
            slowestCpu = std::max(slowestCpu, double(bench::threadCpuNs() - frameCpu) / 1e6);
            slowest = std::max(slowest, ms);
            total += ms;
            ++frames;
        }
        // The sum of the frames alone, turned from milliseconds to the seconds SetIterationTime
        // takes; 400 frames of 2.5 ms give 1 s.
        state.SetIterationTime(total / 1000);
        // The first showing polishes the panel's styles and loads its icons, whatever
        // the number of cards (100 cards open as slowly as 2,000): printed, not judged.
        std::printf(
            "== Storyflow board, %d cards: opened in %.1f ms, %d scroll frames, mean %.2f ms, slowest %.2f ms (%.2f ms "
            "of the GUI thread's CPU)\n",
            count, openMs, frames, frames ? total / frames : 0.0, slowest, slowestCpu);
        if (!bench::smoke()) {
            // The GUI thread's own CPU per frame: a core given to another process is not ours.
            bench::judgeAtMost(QStringLiteral("Storyflow with 2,000 cards: slowest scroll frame < 16 ms"), slowestCpu,
                               bench::kStallFrameMs, bench::cpuMsBesideWall(slowest));
        }
    }
    // Flushed while the root still points at the scratch folder and the folder still exists; the
    // root goes back to the benchmarks' own data folder only afterwards.
    CrashSafeUndoLog::flush();
    StandardLocations::setOverrideRoot(oryn::bench::dataRoot());
}
BENCHMARK(StoryflowScrollTwoThousandCards)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
