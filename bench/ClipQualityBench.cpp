// The clip quality panel's run over a hundred one-file 1080p clips (a key frame
// every 2 s, as a camera writes them) against the ffmpeg CLI taking the same three
// frames of each clip, with the GUI thread watched for stalls meanwhile.

#include "BenchHarness.h"
#include "BenchMedia.h"
#include "StallProbe.h"

#include "Core/Store/AnalysisResults.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/Organization/ClipQualityRun.h"
#include "Platform/Media/MediaFileInfo.h"

#include <QEventLoop>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

namespace bench = oryn::bench;

// Puts all clips on one timeline and lets ClipQualityRun work through it inside an event loop on
// this thread, so a stall measured here is one the GUI would feel. Store, probe and loop are new
// in each round, while the longest stall figures carry over from round to round. The figures are
// judged only when every round of ours succeeded.
void ClipQualityRun100Clips1080p(benchmark::State& state)
{
    const int count = bench::pick(100, 3);
    const QStringList paths = bench::smoke() ? bench::cameraClips(count, 4, 320, 180) : bench::cameraClips(count, 10);
    oryn::Project project;
    project.id = QStringLiteral("p");
    oryn::Timeline timeline;
    timeline.id = QStringLiteral("t");
    timeline.frameRate = 30;
    QList<double> durations;
    for (int i = 0; i < paths.size(); ++i) {
        oryn::MediaAsset asset;
        asset.id = QStringLiteral("a%1").arg(i);
        asset.filePath = paths[i];
        project.mediaAssets.append(asset);
        oryn::Clip clip;
        clip.id = QStringLiteral("c%1").arg(i);
        clip.assetId = asset.id;
        // Clips lie end to end, 300 frames each at 30 fps, which is the 10 s of a full-size clip:
        // clip 2 starts at frame 600, and 100 clips make a timeline of 30000 frames.
        clip.timelineStartFrame = i * 300;
        clip.durationFrames = 300;
        timeline.primaryStoryline.append(clip);
        const auto info = oryn::loadMediaFileInfo(paths[i]);
        // A file whose length can't be read counts as 0 s, so its three seeks below all go to the
        // start.
        durations.append(info && info->duration ? info->duration->seconds() : 0);
    }
    timeline.durationFrames = 300 * paths.size();
    // The peer takes the same three frames of each clip, a process per clip.
    std::vector<bench::Command> grabs;
    for (int i = 0; i < paths.size(); ++i) {
        QStringList arguments{"-nostdin", "-v", "error"};
        // For a 10 s clip the seeks go to 1, 5 and 9 s. Each -ss stands before its own -i, so the
        // file is opened three times and each input jumps to its time instead of being decoded
        // from the start.
        for (const double fraction : {0.1, 0.5, 0.9})
            arguments << "-ss" << QString::number(fraction * durations[i]) << "-i" << paths[i];
        // ffmpeg applies these options to the next output only, so each input needs its own -map,
        // frame limit, scale and null output.
        for (int input = 0; input < 3; ++input)
            arguments << "-map" << QStringLiteral("%1:v").arg(input) << "-frames:v"
                      << "1"
                      << "-vf"
                      << "scale=320:180"
                      << "-f"
                      << "null"
                      << "-";
        grabs.push_back({QStringLiteral("ffmpeg"), arguments});
    }
    // The timeline is copied here, so its clips and length have to be in place before this line.
    project.timelines = {timeline};
    double longestStall = 0;
    double longestCpu = 0;
    double longestTurnCpu = 0;
    for (auto _ : state) {
        std::vector<double> workersCpu;
        const QString loadBefore = bench::loadAverage();
        bench::Tool ours{QStringLiteral("oryn"), {}}, ffmpeg{QStringLiteral("ffmpeg"), {}};
        for (int round = 0; round < bench::rounds(1); ++round) {
            double probeCpuSeconds = 0;
            ours.runs.push_back(bench::measureInProcess([&] {
                oryn::EditorStore store(project);
                QObject owner;
                bench::StallProbe probe;
                // Started before the run, so that work start() does on this thread is watched too.
                probe.start();
                QEventLoop loop;
                auto* run = oryn::ClipQualityRun::start(store, timeline.primaryStoryline, project.mediaAssets, &owner);
                // Connected only after start() has returned, so the loop relies on finished being
                // emitted in a later turn.
                QObject::connect(run, &oryn::ClipQualityRun::finished, &loop, &QEventLoop::quit);
                loop.exec();
                probe.stop();
                longestStall = std::max(longestStall, probe.longestMs());
                longestCpu = std::max(longestCpu, probe.longestCpuMs());
                longestTurnCpu = std::max(longestTurnCpu, probe.longestTurnCpuMs());
                probeCpuSeconds = probe.spanCpuSeconds();
                // A round is good only with as many reports as clips: 99 reports for 100 clips
                // fail it, and the benchmark is then skipped with that failure.
                return store.analysis().clipQualityReports().size() == paths.size();
            }));
            // The workers' CPU: the process's less the GUI thread's, which the probe keeps busy.
            workersCpu.push_back(ours.runs.back().cpuSeconds - probeCpuSeconds);
            if (bench::peers())
                ffmpeg.runs.push_back(bench::measureProcessesSideBySide(grabs, bench::usableCores()));
        }
        if (!ours.allOk()) {
            state.SkipWithError(qPrintable(ours.firstFailure()));
            return;
        }
        state.SetIterationTime(ours.medianWall());
        bench::printComparison(
            QStringLiteral("Clip quality run, %1 clips of 1080p").arg(paths.size()), ours, {ffmpeg}, {}, loadBefore,
            QStringLiteral("ours one clip after another; ffmpeg seeks to the same three times per clip, "
                           "as many clips at a time as there are cores"));
        std::printf("== Clip quality run: %.2f s for %lld clips, longest GUI-thread stall %.1f ms, of it the GUI "
                    "thread's own CPU %.1f ms\n",
                    ours.medianWall(), qlonglong(paths.size()), longestStall, longestCpu);
        bench::judgeAtMost(QStringLiteral("Clip quality run, 100 clips of 1080p: at most 10 s of the workers' CPU"),
                           bench::median(workersCpu), 10,
                           QStringLiteral("s of CPU (wall %1 s)").arg(ours.medianWall(), 0, 'f', 2));
        // The GUI thread's own CPU over a turn, painting included: on a busy machine the
        // wall-clock stall also holds the time its core was given to other processes.
        bench::judgeAtMost(QStringLiteral("Clip quality run: longest GUI-thread CPU of one turn <= 16 ms"),
                           longestTurnCpu, bench::kStallFrameMs, bench::cpuMsBesideWall(longestStall));
    }
}
// One iteration is enough because the function repeats its own rounds. With manual time the report
// shows the median wall time set above, without the setup or the ffmpeg runs.
BENCHMARK(ClipQualityRun100Clips1080p)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace
