// Saving and loading a large project through the package store: a 10,000-clip
// timeline written as nle_project.json (pretty, sorted, atomic) and read back.
// Goal: under 150 ms of CPU time each (this process, every thread: a figure another
// program's load does not lengthen), printed beside the measured mean with the wall
// time second and the user-space instructions where the processor counts them.
// Peak resident memory is reported as a counter.

#include "BenchHarness.h"
#include "Core/Engine/Project/ProjectPackageStore.h"
#include "Core/Models/Project/Project.h"
#include "HeadlineSet.h"
#include "PerfCounters.h"

#include "Platform/Foundation/Uuid.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <ctime>

#include <algorithm>
#include <chrono>

using namespace oryn;

namespace {

Project projectWithClips(int clips)
{
    Project project;
    project.id = newUuidString();
    project.name = QStringLiteral("Benchmark");
    project.width = 1920;
    project.height = 1080;
    project.colorSpace = QStringLiteral("Rec.709");
    Timeline timeline;
    timeline.id = newUuidString();
    timeline.name = QStringLiteral("Timeline 1");
    for (int i = 0; i < clips; ++i) {
        MediaAsset asset;
        if (i % 10 == 0) {
            asset.id = newUuidString();
            asset.filePath = QStringLiteral("/media/shoot/clip_%1.mov").arg(i);
            asset.name = QStringLiteral("clip_%1.mov").arg(i);
            asset.durationFrames = 3000;
            project.mediaAssets.append(asset);
        }
        Clip clip;
        clip.id = newUuidString();
        clip.assetId = project.mediaAssets.last().id;
        clip.name = QStringLiteral("Clip %1").arg(i);
        clip.timelineStartFrame = qint64(i) * 48;
        clip.durationFrames = 48;
        clip.sourceInFrame = 100;
        clip.sourceOutFrame = 148;
        (i % 4 == 3 ? timeline.connectedClips : timeline.primaryStoryline).append(clip);
    }
    timeline.durationFrames = qint64(clips) * 48;
    project.timelines = {timeline};
    return project;
}

void reportPeakMemory(benchmark::State& state)
{
    struct rusage usage { };
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// The goal is judged on CPU time (this process, every thread), what the work costs
// whatever else shares the machine; wall time, what the user waits on a quiet one,
// is printed second, with the instructions counted and the load beside.
void reportGoal(benchmark::State& state, const QString& task, double totalSeconds, double totalCpuSeconds,
                const oryn::bench::Counts& counts, qint64 runs)
{
    constexpr double kGoalMs = 150.0;
    const double perRun = 1.0 / double(std::max<qint64>(runs, 1));
    const double meanMs = totalSeconds * 1000.0 * perRun;
    const double cpuMs = totalCpuSeconds * 1000.0 * perRun;
    state.counters["mean_ms"] = meanMs;
    state.counters["cpu_ms"] = cpuMs;
    QString unit = oryn::bench::cpuMsBesideWall(meanMs);
    if (counts.counted) {
        state.counters["instructions"] = counts.instructions * perRun;
        unit += QStringLiteral(", %1 million instructions").arg(counts.instructions * perRun / 1e6, 0, 'f', 1);
    }
    state.SetLabel(
        QStringLiteral("goal <= %1 ms of CPU: %2; %3")
            .arg(kGoalMs)
            .arg(cpuMs <= kGoalMs ? QStringLiteral("met") : QStringLiteral("not met"), oryn::bench::loadAverage())
            .toStdString());
    oryn::bench::judgeAtMost(QStringLiteral("%1 10,000 clips: CPU ms <= %2 ms").arg(task).arg(kGoalMs), cpuMs, kGoalMs,
                             unit);
}

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double processCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

void BM_SaveProject10kClips(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString package = dir.path() + QStringLiteral("/Bench.orynproj");
    QDir().mkpath(package);
    const Project project = projectWithClips(static_cast<int>(state.range(0)));
    const QString file = package + QStringLiteral("/nle_project.json");
    double total = 0;
    double cpu = 0;
    oryn::bench::Counts counts;
    qint64 runs = 0;
    for (auto _ : state) {
        // Opened before the clocks start: opening a counter per thread is not the work.
        const oryn::bench::PerfCounters counters = oryn::bench::PerfCounters::thisProcess();
        const auto started = std::chrono::steady_clock::now();
        const double cpuStarted = processCpuSeconds();
        if (!ProjectPackageStore::write(project, file))
            state.SkipWithError("write failed");
        total += secondsSince(started);
        cpu += processCpuSeconds() - cpuStarted;
        counts += counters.read();
        ++runs;
    }
    reportGoal(state, QStringLiteral("Saving"), total, cpu, counts, runs);
    state.counters["bytes"] = static_cast<double>(QFileInfo(file).size());
    reportPeakMemory(state);
}

void BM_LoadProject10kClips(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString package = dir.path() + QStringLiteral("/Bench.orynproj");
    QDir().mkpath(package);
    const Project project = projectWithClips(static_cast<int>(state.range(0)));
    if (!ProjectPackageStore::write(project, package + QStringLiteral("/nle_project.json"))) {
        state.SkipWithError("write failed");
        return;
    }
    double total = 0;
    double cpu = 0;
    oryn::bench::Counts counts;
    qint64 runs = 0;
    for (auto _ : state) {
        // Opened before the clocks start: opening a counter per thread is not the work.
        const oryn::bench::PerfCounters counters = oryn::bench::PerfCounters::thisProcess();
        const auto started = std::chrono::steady_clock::now();
        const double cpuStarted = processCpuSeconds();
        auto loaded = ProjectPackageStore::readProject(package);
        total += secondsSince(started);
        cpu += processCpuSeconds() - cpuStarted;
        counts += counters.read();
        ++runs;
        if (!loaded)
            state.SkipWithError("read failed");
        else if (!(*loaded == project))
            state.SkipWithError("the loaded project differs from the saved one");
        benchmark::DoNotOptimize(loaded);
    }
    reportGoal(state, QStringLiteral("Loading"), total, cpu, counts, runs);
    reportPeakMemory(state);
}

} // namespace

BENCHMARK(BM_SaveProject10kClips)->Arg(10000)->Unit(benchmark::kMillisecond);
[[maybe_unused]] const bool saveProject10kClipsIsHeadline = oryn::bench::headline({"BM_SaveProject10kClips"});
BENCHMARK(BM_LoadProject10kClips)->Arg(10000)->Unit(benchmark::kMillisecond);
