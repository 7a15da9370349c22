// Backing up a 10,000-clip timeline through the backup store: the JSON is encoded,
// compressed and written on a worker while the GUI thread keeps turning.
// Goals: the whole backup (request to listed entry) within 200 ms of CPU time (this
// process, every thread), and no turn of the GUI thread's event loop that the
// backup takes over 16 ms of that thread's own CPU time meanwhile; the wall-clock
// figures, which a busy machine lengthens with other programs' time, are printed
// beside them.

#include "BenchHarness.h"
#include "Core/Store/History/ProjectBackupStore.h"
#include "Platform/Foundation/FakeScheduler.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Foundation/Uuid.h"

#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>

using namespace oryn;

namespace {

double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) / 1e6;
}

Timeline backupTimeline(int clips)
{
    Timeline timeline;
    timeline.id = newUuidString();
    timeline.name = QStringLiteral("Timeline 1");
    for (int i = 0; i < clips; ++i) {
        Clip clip;
        clip.id = newUuidString();
        clip.assetId = QStringLiteral("asset-%1").arg(i / 10);
        clip.name = QStringLiteral("Clip %1").arg(i);
        clip.timelineStartFrame = qint64(i) * 48;
        clip.durationFrames = 48;
        clip.sourceInFrame = 100;
        clip.sourceOutFrame = 148;
        (i % 4 == 3 ? timeline.connectedClips : timeline.primaryStoryline).append(clip);
    }
    timeline.durationFrames = qint64(clips) * 48;
    return timeline;
}

void BM_BackupTimeline10kClips(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    QTemporaryDir dir;
    UserDefaults defaults(dir.path() + QStringLiteral("/defaults.json"));
    FakeScheduler scheduler;
    JobRegistry jobs(1);
    ProjectBackupStore store(defaults, dir.path() + QStringLiteral("/Backups"), scheduler, &jobs);
    BackupConfig config = store.config();
    config.destination = BackupDestination::local;
    config.compressBackups = true;
    config.maxBackups = 3;
    store.setConfig(config);
    BackupRequest request;
    request.project = {QStringLiteral("bench"), QStringLiteral("Benchmark"), QString()};
    request.timeline = backupTimeline(static_cast<int>(state.range(0)));

    double totalMs = 0;
    double totalCpuMs = 0;
    double worstStallMs = 0;
    double worstGuiCpuMs = 0;
    double worstCallMs = 0;
    double worstDeliveryMs = 0;
    qint64 runs = 0;
    for (auto _ : state) {
        const qsizetype before = store.allEntries().size();
        const double cpuStarted = bench::cpuSecondsSoFar();
        const auto started = Clock::now();
        auto lastTurn = started;
        double stall = 0;
        double lastTurnCpu = threadCpuMs();
        double deliveryMs = 0;
        // A 1 ms timer runs at every turn of the event loop that comes due: the gap
        // between two of its runs is how long the GUI thread was held (a zero
        // interval would spin the thread and hide its own cost in the CPU figure).
        QTimer turns;
        turns.setTimerType(Qt::PreciseTimer);
        turns.setInterval(1);
        QObject::connect(&turns, &QTimer::timeout, [&] {
            const auto now = Clock::now();
            stall = std::max(stall, std::chrono::duration<double, std::milli>(now - lastTurn).count());
            lastTurn = now;
            lastTurnCpu = threadCpuMs();
        });
        turns.start();
        const double guiCpuStarted = threadCpuMs();
        store.backup(request);
        worstCallMs = std::max(worstCallMs, threadCpuMs() - guiCpuStarted);
        stall = std::max(stall, std::chrono::duration<double, std::milli>(Clock::now() - lastTurn).count());
        lastTurn = Clock::now();
        QEventLoop loop;
        QObject::connect(&store, &ProjectBackupStore::changed, &loop, [&] {
            if (!store.isBackingUp()) {
                // The delivery's own GUI-thread time, since the last timer turn.
                deliveryMs = threadCpuMs() - lastTurnCpu;
                loop.quit();
            }
        });
        if (store.isBackingUp())
            loop.exec();
        totalMs += std::chrono::duration<double, std::milli>(Clock::now() - started).count();
        totalCpuMs += (bench::cpuSecondsSoFar() - cpuStarted) * 1000.0;
        worstStallMs = std::max(worstStallMs, stall);
        worstDeliveryMs = std::max(worstDeliveryMs, deliveryMs);
        // All the GUI thread spent during the backup, the timer's own turns included:
        // an upper bound of any one stall the backup caused, however busy the machine.
        worstGuiCpuMs = std::max(worstGuiCpuMs, threadCpuMs() - guiCpuStarted);
        ++runs;
        if (store.allEntries().size() == before && store.allEntries().size() < 3)
            state.SkipWithError("the backup was not written");
    }
    const double meanMs = totalMs / double(std::max<qint64>(runs, 1));
    const double meanCpuMs = totalCpuMs / double(std::max<qint64>(runs, 1));
    const double worstTurnCpuMs = std::max(worstCallMs, worstDeliveryMs);
    state.counters["mean_ms"] = meanMs;
    state.counters["cpu_ms"] = meanCpuMs;
    state.counters["worst_gui_stall_ms"] = worstStallMs;
    state.counters["gui_cpu_ms"] = worstGuiCpuMs;
    state.counters["call_cpu_ms"] = worstCallMs;
    state.counters["delivery_cpu_ms"] = worstDeliveryMs;
    state.SetLabel(bench::loadAverage().toStdString());
    bench::judgeAtMost(QStringLiteral("Backing up 10,000 clips: CPU ms <= 200 ms"), meanCpuMs, 200.0,
                       bench::cpuMsBesideWall(meanMs));
    // The GUI thread's turns the backup takes are the request and the delivery.
    bench::judgeAtMost(QStringLiteral("Backing up 10,000 clips: GUI-thread CPU of one turn <= 16 ms"), worstTurnCpuMs,
                       16.0,
                       QStringLiteral("ms of CPU (request %1 ms, delivery %2 ms, the whole run %3 ms; the longest "
                                      "gap between turns %4 ms wall)")
                           .arg(worstCallMs, 0, 'f', 1)
                           .arg(worstDeliveryMs, 0, 'f', 1)
                           .arg(worstGuiCpuMs, 0, 'f', 1)
                           .arg(worstStallMs, 0, 'f', 1));
}

} // namespace

BENCHMARK(BM_BackupTimeline10kClips)->Arg(10000)->Unit(benchmark::kMillisecond);
