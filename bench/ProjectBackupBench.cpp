// Backing up a 10,000-clip timeline through the backup store: the JSON is encoded,
// compressed and written on a worker while the GUI thread keeps turning.
// Goals: the whole backup (request to listed entry) within 200 ms, and no turn of
// the GUI thread's event loop delayed by more than 16 ms meanwhile.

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

using namespace oryn;

namespace {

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
    double worstStallMs = 0;
    qint64 runs = 0;
    for (auto _ : state) {
        const qsizetype before = store.allEntries().size();
        const auto started = Clock::now();
        auto lastTurn = started;
        double stall = 0;
        // A zero-interval timer runs once per turn of the event loop: the gap
        // between two of its runs is how long the GUI thread was held.
        QTimer turns;
        turns.setInterval(0);
        QObject::connect(&turns, &QTimer::timeout, [&] {
            const auto now = Clock::now();
            stall = std::max(stall, std::chrono::duration<double, std::milli>(now - lastTurn).count());
            lastTurn = now;
        });
        turns.start();
        store.backup(request);
        stall = std::max(stall, std::chrono::duration<double, std::milli>(Clock::now() - lastTurn).count());
        lastTurn = Clock::now();
        QEventLoop loop;
        QObject::connect(&store, &ProjectBackupStore::changed, &loop, [&] {
            if (!store.isBackingUp())
                loop.quit();
        });
        if (store.isBackingUp())
            loop.exec();
        totalMs += std::chrono::duration<double, std::milli>(Clock::now() - started).count();
        worstStallMs = std::max(worstStallMs, stall);
        ++runs;
        if (store.allEntries().size() == before && store.allEntries().size() < 3)
            state.SkipWithError("the backup was not written");
    }
    const double meanMs = totalMs / double(std::max<qint64>(runs, 1));
    state.counters["mean_ms"] = meanMs;
    state.counters["worst_gui_stall_ms"] = worstStallMs;
    state.SetLabel(bench::loadAverage().toStdString());
    bench::judgeAtMost(QStringLiteral("Backing up 10,000 clips: wall ms <= 200 ms"), meanMs, 200.0,
                       QStringLiteral("ms"));
    bench::judgeAtMost(QStringLiteral("Backing up 10,000 clips: GUI stall <= 16 ms"), worstStallMs, 16.0,
                       QStringLiteral("ms"));
}

} // namespace

BENCHMARK(BM_BackupTimeline10kClips)->Arg(10000)->Unit(benchmark::kMillisecond);
