// Opening a 1,000-clip project in an editor session until the timeline is
// editable (the document is in the store and loading is over), measuring the
// longest stretch the GUI thread was busy without returning to its event loop.
// Goal: no turn of the event loop over 16 ms (one frame at 60 Hz) of the GUI
// thread's own CPU time, which another process's load does not lengthen; the
// wall-clock gap is printed beside it. For comparison, the time a synchronous
// read and decode of the same document would hold the GUI thread.

#include "BenchHarness.h"
#include "ThreadCpu.h"

#include "App/Editor/EditorSession.h"
#include "Core/Engine/Project/ProjectPackageStore.h"
#include "Core/Models/Project/Project.h"
#include "Core/Store/EditorStore.h"
#include "Platform/Foundation/FakeScheduler.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Platform/Foundation/StandardLocations.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Foundation/Uuid.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <cstdio>

using namespace oryn;

namespace {

constexpr int kClips = 1000;
constexpr double kStallGoalMs = 16.0;

Project thousandClipProject(const QString& mediaFolder)
{
    Project project;
    project.id = newUuidString();
    project.name = QStringLiteral("Benchmark");
    Timeline timeline;
    timeline.id = newUuidString();
    timeline.name = QStringLiteral("Timeline 1");
    for (int i = 0; i < kClips; ++i) {
        if (i % 10 == 0) {
            MediaAsset asset;
            asset.id = newUuidString();
            asset.filePath = mediaFolder + QStringLiteral("/clip_%1.mov").arg(i); // not there: loads fail fast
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
        timeline.primaryStoryline.append(clip);
    }
    timeline.durationFrames = qint64(kClips) * 48;
    project.timelines = {timeline};
    return project;
}

void BM_OpenThousandClipProjectUntilEditable(benchmark::State& state)
{
    QTemporaryDir dir;
    StandardLocations::setOverrideRoot(dir.path());
    UserDefaults defaults(dir.path() + QStringLiteral("/defaults.ini"));
    const QString package = dir.path() + QStringLiteral("/Bench.orynproj");
    QDir().mkpath(package);
    if (!ProjectPackageStore::write(thousandClipProject(dir.path()), package + QStringLiteral("/nle_project.json"))) {
        state.SkipWithError("could not write the package");
        return;
    }
    JobRegistry jobs;
    FakeScheduler clock; // the follow-ups of an open are not part of "editable"

    double worstStallMs = 0;
    double worstStallCpuMs = 0;
    double syncReadMs = 0;
    double syncReadCpuMs = 0;
    int turnsOverFrame = 0;
    for (auto _ : state) {
        EditorSessionOptions options;
        options.projectFilePath = package;
        EditorSessionServices services;
        services.scheduler = &clock;
        services.defaults = &defaults;
        services.jobs = &jobs;
        EditorSession session(options, services);

        QElapsedTimer clockOfLoop;
        qint64 lastTurn = 0;
        qint64 longest = 0;
        qint64 lastTurnCpu = oryn::bench::threadCpuNs();
        qint64 longestCpu = 0;
        auto turn = [&] {
            const qint64 now = clockOfLoop.nsecsElapsed();
            const qint64 cpu = oryn::bench::threadCpuNs();
            longest = std::max(longest, now - lastTurn);
            longestCpu = std::max(longestCpu, cpu - lastTurnCpu);
            if (double(cpu - lastTurnCpu) / 1e6 > kStallGoalMs)
                ++turnsOverFrame;
            lastTurn = now;
            lastTurnCpu = cpu;
        };
        // A zero-interval timer fires once per event-loop turn: the gap between two
        // fires is the time the GUI thread spent on something else.
        QTimer probe;
        probe.setInterval(0);
        QObject::connect(&probe, &QTimer::timeout, turn);
        QEventLoop loop;
        QObject::connect(&session, &EditorSession::projectOpened, &loop, &QEventLoop::quit, Qt::QueuedConnection);
        probe.start();
        clockOfLoop.start();
        lastTurnCpu = oryn::bench::threadCpuNs();
        session.open(); // counted in the first gap
        loop.exec();
        turn();
        probe.stop();
        if (!session.store().project() || session.store().currentTimeline()->primaryStoryline.size() != kClips) {
            state.SkipWithError("the project did not open");
            return;
        }
        worstStallMs = std::max(worstStallMs, double(longest) / 1e6);
        worstStallCpuMs = std::max(worstStallCpuMs, double(longestCpu) / 1e6);
        session.close();
        session.waitForBackgroundWork();

        QElapsedTimer sync;
        sync.start();
        const qint64 syncCpuStarted = oryn::bench::threadCpuNs();
        benchmark::DoNotOptimize(ProjectPackageStore::readProject(package));
        syncReadCpuMs = double(oryn::bench::threadCpuNs() - syncCpuStarted) / 1e6;
        syncReadMs = double(sync.nsecsElapsed()) / 1e6;
    }
    state.counters["longestStallMs"] = worstStallMs;
    state.counters["longestStallCpuMs"] = worstStallCpuMs;
    state.counters["syncReadMs"] = syncReadMs;
    state.counters["stallGoalMet"] = worstStallCpuMs <= kStallGoalMs ? 1 : 0;
    std::printf("open %d clips in a session: the longest turn took %.2f ms of GUI-thread CPU (%.2f ms wall), %d "
                "turns over a frame of it; a synchronous read would take %.2f ms of CPU (%.2f ms wall; ratio of the "
                "longest turn to it %.2f)\n",
                kClips, worstStallCpuMs, worstStallMs, turnsOverFrame, syncReadCpuMs, syncReadMs,
                syncReadCpuMs > 0 ? worstStallCpuMs / syncReadCpuMs : 0.0);
    oryn::bench::judgeAtMost(
        QStringLiteral("Editor session opening 1,000 clips: longest GUI-thread CPU of one turn <= 16 ms"),
        worstStallCpuMs, kStallGoalMs, oryn::bench::cpuMsBesideWall(worstStallMs));
    jobs.shutdown();
    StandardLocations::setOverrideRoot(oryn::bench::dataRoot());
}
BENCHMARK(BM_OpenThousandClipProjectUntilEditable)->Iterations(oryn::bench::pick(5, 1))->Unit(benchmark::kMillisecond);

} // namespace
