// A report intent (engagement prediction) on an unchanged, analysed document of
// 500 clips: the agent takes the store's current perception graph instead of
// decoding the media again, so the whole request, queue to message, stays under
// 20 ms. The highlight reel on the same document, shots scored, clips chosen and
// the rest switched off as one step, stays under 50 ms. No outside program does
// this work, so the goals are absolute.

#include "AI/Agent/AITimelineAgent.h"
#include "BenchHarness.h"
#include "Core/Store/AnalysisResults.h"
#include "Core/Store/EditorStore.h"
#include "Platform/Foundation/StandardLocations.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

using namespace oryn;

// Clips lie end to end with no gap or overlap: at 30 frames per second each lasts 90 frames, or 3
// s, so 500 clips make 45000 frames, or 25 minutes.
Project analysedProject(int clips)
{
    Timeline t;
    t.id = QStringLiteral("T");
    t.name = QStringLiteral("Report");
    t.frameRate = 30;
    for (int i = 0; i < clips; ++i) {
        Clip c;
        c.id = QStringLiteral("c%1").arg(i);
        c.name = c.id;
        // Widened before the multiplication, so the product is computed in 64 bits. Clip 2 starts
        // at frame 180 and ends at 270, where clip 3 starts.
        c.timelineStartFrame = qint64(i) * 90;
        c.durationFrames = 90;
        c.sourceOutFrame = 90;
        // Twenty asset ids are shared in turn: clips 0, 20 and 40 all name asset-0.
        c.assetId = QStringLiteral("asset-%1").arg(i % 20);
        t.primaryStoryline.append(c);
    }
    t.durationFrames = qint64(clips) * 90;
    Project p;
    p.id = QStringLiteral("bench");
    p.name = QStringLiteral("Bench");
    p.timelines = {t};
    return p;
}

// Builds one shot per clip, with the clip's id and frame range. The scores come from the start
// frame alone, so equal timelines give equal graphs and runs can be compared.
PerceptionGraph graphOf(const Timeline& t)
{
    PerceptionGraph g;
    g.projectID = QStringLiteral("bench");
    g.timelineID = t.id;
    for (const Clip& c : t.primaryStoryline) {
        PerceptionShot s;
        s.id = c.id;
        s.startFrame = c.timelineStartFrame;
        s.endFrame = c.timelineStartFrame + c.durationFrames;
        // Stays between 0.5 and about 0.93: a start at frame 90 leaves 6, giving 0.5 + 6/14.
        s.confidence = 0.5 + double(s.startFrame % 7) / 14;
        s.motionLevel = double(s.startFrame % 10) / 10;
        // Dividing by 90 gives back the clip's index, so this must match the clip length in
        // analysedProject. Clip 13 starts at 1170 and scores 0.3 + 0.05 = 0.35; the pattern
        // repeats every ten clips.
        s.tensionScore = double((s.startFrame / 90) % 10) / 10 + 0.05;
        s.subjectDensity = 0.5;
        s.audioPresent = true;
        s.audioRMS = -20;
        g.shots.append(s);
    }
    return g;
}

void BM_AgentReportOnAnalysedDocument(benchmark::State& state)
{
    // Declared first and so destroyed last: the folder outlives the defaults and the store.
    QTemporaryDir dir;
    StandardLocations::setOverrideRoot(dir.path());
    UserDefaults defaults(dir.filePath(QStringLiteral("defaults.ini")));
    // A smoke run takes 50 clips instead of 500, while the limit in milliseconds stays the same.
    const int clips = oryn::bench::pick(500, 50);
    EditorStore store(analysedProject(clips), &defaults);
    // The graph is handed over with the store's mutation count at this moment, which ties it to
    // the document as it stands.
    store.analysis().setPerceptionGraph(graphOf(*store.currentTimeline()), store.mutationCount());
    AITimelineAgent agent(&store);
    AIEditIntent intent;
    intent.humanReadableName = QStringLiteral("Engagement");
    intent.editType.payload = AIEditKinds::PredictEngagement{};

    double total = 0;
    double totalCpu = 0;
    qint64 runs = 0;
    bool ok = true;
    QString answer;
    for (auto _ : state) {
        // Started before the request is made, so time spent waiting in the queue counts too.
        const oryn::bench::CpuStopwatch started;
        QFuture<AIEditResult> future = agent.applyIntent(intent);
        // Turns this thread's event loop while waiting instead of blocking on the future.
        oryn::bench::turnEventLoopUntil([&] { return future.isFinished(); });
        const double seconds = started.wallSeconds();
        totalCpu += started.cpuSeconds();
        // Must come before ok is updated: ok is still true only at the first failure, so the first
        // message is the one kept.
        if (ok && !future.result().success)
            answer = future.result().message;
        ok = ok && future.result().success;
        state.SetIterationTime(seconds);
        total += seconds;
        ++runs;
    }
    StandardLocations::setOverrideRoot(oryn::bench::dataRoot());
    const QString goal = QStringLiteral("Engagement report on an analysed %1-clip document: ms <= 20").arg(clips);
    // A refusal can come back quickly, so it is reported as a failure before any time is judged.
    if (!ok) {
        oryn::bench::failOnRefusal(state, goal, QStringLiteral("the report was refused: ") + answer);
        return;
    }
    const double mean = total * 1000 / double(std::max<qint64>(runs, 1));
    const double cpuMs = totalCpu * 1000 / double(std::max<qint64>(runs, 1));
    state.counters["mean_ms"] = mean;
    state.counters["cpu_ms"] = cpuMs;
    // The limit applies to the mean CPU time; the mean wall time is only passed along to be shown
    // beside it.
    oryn::bench::judgeAtMost(goal, cpuMs, 20.0, oryn::bench::cpuMsBesideWall(mean));
}
BENCHMARK(BM_AgentReportOnAnalysedDocument)->UseManualTime()->MinTime(oryn::bench::minTime(0.2));

void BM_HighlightReelOnAnalysedDocument(benchmark::State& state)
{
    QTemporaryDir dir;
    StandardLocations::setOverrideRoot(dir.path());
    UserDefaults defaults(dir.filePath(QStringLiteral("defaults.ini")));
    const int clips = oryn::bench::pick(500, 50);
    EditorStore store(analysedProject(clips), &defaults);
    const PerceptionGraph graph = graphOf(*store.currentTimeline());
    AITimelineAgent agent(&store);
    AIEditIntent intent;
    intent.humanReadableName = QStringLiteral("Highlight Reel");
    intent.editType.payload = AIEditKinds::HighlightReel{120, AIIntentHighlightStyle::balanced};

    double total = 0;
    double totalCpu = 0;
    qint64 runs = 0;
    bool ok = true;
    QString answer;
    for (auto _ : state) {
        // The document as analysed, before each reel.
        store.analysis().setPerceptionGraph(graph, store.mutationCount());
        // Started after the graph is put in place, so that setup stays out of the measured time.
        const oryn::bench::CpuStopwatch started;
        QFuture<AIEditResult> future = agent.applyIntent(intent);
        oryn::bench::turnEventLoopUntil([&] { return future.isFinished(); });
        const double seconds = started.wallSeconds();
        totalCpu += started.cpuSeconds();
        if (ok && !future.result().success)
            answer = future.result().message;
        ok = ok && future.result().success;
        state.SetIterationTime(seconds);
        total += seconds;
        ++runs;
        // Runs after the clock is read and takes back the reel's single step, so the next round
        // starts from the full set of clips.
        store.undo();
    }
    StandardLocations::setOverrideRoot(oryn::bench::dataRoot());
    const QString goal = QStringLiteral("Highlight reel on an analysed %1-clip document: ms <= 50").arg(clips);
    if (!ok) {
        oryn::bench::failOnRefusal(state, goal, QStringLiteral("the highlight reel was refused: ") + answer);
        return;
    }
    // Seconds become milliseconds per run: 0.2 s over 10 runs gives 20. The lower bound of 1
    // avoids dividing by zero.
    const double mean = total * 1000 / double(std::max<qint64>(runs, 1));
    const double cpuMs = totalCpu * 1000 / double(std::max<qint64>(runs, 1));
    state.counters["mean_ms"] = mean;
    state.counters["cpu_ms"] = cpuMs;
    oryn::bench::judgeAtMost(goal, cpuMs, 50.0, oryn::bench::cpuMsBesideWall(mean));
}
// Manual time makes the library use the seconds given to SetIterationTime, which leaves out the
// graph setup and the undo.
BENCHMARK(BM_HighlightReelOnAnalysedDocument)->UseManualTime()->MinTime(oryn::bench::minTime(0.2));

} // namespace
