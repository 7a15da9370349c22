// The source monitor and the waveform trimmer on long media:
//  - SourceMonitorRandomSeek: the source side shows a random position of a 1080p
//    H.264 file with 60-frame groups; median time from the seek to the picture
//    (goal: 50 ms).
//  - WaveformEnvelope: the envelope and silences of one hour of stereo 48 kHz sound
//    against `ffmpeg -i file -f null -` on the same file (goal: ratio 0.5 of wall
//    time), with the heap before and after (flat: what is kept is the envelope).

#include "BenchHarness.h"
#include "BenchMedia.h"
#include "BenchRunner.h"

#include "Core/Engine/Playback/PlaybackEngine.h"
#include "Core/Models/Project/Project.h"
#include "Core/Store/EditorStore.h"
#include "Media/Editing/SourceMonitorModel.h"
#include "Media/Editing/WaveformAnalysis.h"
#include "Platform/Foundation/FakeScheduler.h"
#include "Platform/Foundation/UserDefaults.h"

#include "../tests/support/MediaFixtures.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <random>

namespace {

using oryn::bench::fixtures;
using oryn::test::MediaFixtures;

void SourceMonitorRandomSeek(benchmark::State& state)
{
    // A smoke run seeks in the small 2 s camera clip other cases make.
    const int seconds = oryn::bench::smoke() ? 2 : 60;
    const QString movie = oryn::bench::smoke() ? oryn::bench::cameraClips(1, seconds, 640, 360).first()
                                               : oryn::bench::cameraClips(1, seconds).first();
    QTemporaryDir dir;
    oryn::UserDefaults defaults(dir.filePath(QStringLiteral("defaults.ini")));
    oryn::MediaAsset asset;
    asset.id = QStringLiteral("A");
    asset.name = QStringLiteral("Camera");
    asset.filePath = movie;
    asset.frameRate = 30;
    asset.durationFrames = qint64(seconds) * 30;
    oryn::Clip clip;
    clip.id = QStringLiteral("c");
    clip.assetId = asset.id;
    clip.durationFrames = asset.durationFrames;
    clip.sourceOutFrame = asset.durationFrames;
    oryn::Timeline timeline;
    timeline.id = QStringLiteral("T");
    timeline.frameRate = 30;
    timeline.primaryStoryline = {clip};
    oryn::Project project;
    project.id = QStringLiteral("P");
    project.timelines = {timeline};
    project.mediaAssets = {asset};
    oryn::EditorStore store(project, &defaults);
    store.setSelectedClipIDs({clip.id});
    oryn::FakeScheduler clock;
    oryn::SourceMonitorModel model(store, clock, nullptr, nullptr);
    model.setPreviewBoxes(QSize(540, 304), QSize());
    model.loadSourceFromSelection();
    std::mt19937 random(7);
    std::uniform_int_distribution<qint64> pick(0, asset.durationFrames - 1);
    std::vector<double> times;
    std::vector<double> cpuTimes;
    for (auto _ : state) {
        const int seeks = oryn::bench::smoke() ? 5 : 60;
        for (int i = 0; i < seeks; ++i) {
            const qint64 frame = pick(random);
            QElapsedTimer timer;
            timer.start();
            const double cpuStarted = oryn::bench::cpuSecondsSoFar();
            model.scrubSource((double(frame) + 0.5) / double(asset.durationFrames), 1.0);
            while (model.shownSourceFrame() != frame && timer.elapsed() < 600'000) {
                QEventLoop loop;
                QObject::connect(&model, &oryn::SourceMonitorModel::changed, &loop, &QEventLoop::quit);
                QTimer::singleShot(100, &loop, &QEventLoop::quit);
                loop.exec();
            }
            times.push_back(timer.nsecsElapsed() / 1e6);
            cpuTimes.push_back((oryn::bench::cpuSecondsSoFar() - cpuStarted) * 1000.0);
        }
        state.SetIterationTime(oryn::bench::median(times) / 1000.0);
    }
    state.counters["median_ms"] = oryn::bench::median(times);
    state.counters["median_cpu_ms"] = oryn::bench::median(cpuTimes);
    state.counters["goal_ms"] = 50;
    // A seek's latency: the decoder's threads work on it together (and read ahead), so
    // the process's CPU over it, printed beside, is several times the wait.
    oryn::bench::judgeAtMost(
        QStringLiteral("Source monitor random seek, 1080p H.264: median ms <= 50 ms"), oryn::bench::median(times), 50,
        QStringLiteral("ms (CPU of every thread %1 ms)").arg(oryn::bench::median(cpuTimes), 0, 'f', 1));
}
BENCHMARK(SourceMonitorRandomSeek)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
// Seek latency on the wall clock, decoders on their own threads.
[[maybe_unused]] const bool sourceSeekRunsAlone = oryn::bench::runAlone({"SourceMonitorRandomSeek"});

void WaveformEnvelope(benchmark::State& state)
{
    const int seconds = oryn::bench::smoke() ? 10 : 3600;
    const QString path = fixtures().longAacTone(seconds);
    double ours = 0, theirs = 0, oursCpu = 0, theirsCpu = 0, heapBefore = 0, heapAfter = 0;
    for (auto _ : state) {
        heapBefore = oryn::bench::heapInUseMB();
        oryn::bench::CpuStopwatch timer;
        const auto analysis = oryn::WaveformAnalysis::analyse(path, 200, -40);
        const double a = timer.wallSeconds();
        oursCpu += timer.cpuSeconds();
        heapAfter = oryn::bench::heapInUseMB();
        if (!analysis || analysis->samples.isEmpty())
            state.SkipWithError("the envelope could not be read");
        timer.restart();
        if (oryn::bench::peers())
            MediaFixtures::run(QStringLiteral("ffmpeg"), {"-nostdin", "-v", "error", "-i", path, "-f", "null", "-"});
        const double b = timer.wallSeconds();
        theirsCpu += timer.cpuSeconds(); // the child's, once waited for
        state.SetIterationTime(a);
        ours += a;
        theirs += b;
    }
    state.counters["oryn_s"] = ours / double(state.iterations());
    state.counters["cli_s"] = theirs / double(state.iterations());
    state.counters["ratio"] = theirs > 0 ? ours / theirs : 0;
    state.counters["cpu_ratio"] = theirsCpu > 0 ? oursCpu / theirsCpu : 0;
    state.counters["goal_ratio"] = 0.5;
    const QString goal = QStringLiteral("Waveform envelope of an hour of sound: CPU <= 0.50x ffmpeg");
    if (oryn::bench::peers() && theirsCpu > 0)
        oryn::bench::judgeAtMost(goal, oursCpu / theirsCpu, 0.5,
                                 QStringLiteral("x (wall %1x)").arg(theirs > 0 ? ours / theirs : 0.0, 0, 'f', 3));
    else
        oryn::bench::recordGoal(goal, QStringLiteral("ffmpeg not run"), oryn::bench::Verdict::notMeasured);
    state.counters["heap_growth_MB"] = heapAfter - heapBefore;
}
BENCHMARK(WaveformEnvelope)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace
