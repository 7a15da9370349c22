// An advanced export (two-pass H.264 at a set rate into MP4, AAC sound) against
// the ffmpeg CLI making the same two passes with the same settings from the same
// clip. Both outputs are checked (frames, duration); the CPU and wall medians and
// their ratio are printed with the goal (see BenchHarness.h).
//
// The export readiness checks: the black detection of a programme against
// ffmpeg's blackdetect on the same file, and a whole run of the checks over a
// ten-minute timeline (mix, pictures, files) with the longest GUI-thread turn.

#include "BenchHarness.h"
#include "BenchMedia.h"
#include "ExportRounds.h"

#include "Core/Engine/Picture/RenderGraphBuilder.h"
#include "Core/Engine/Playback/TimelinePlayerCache.h"
#include "Core/Store/EditorStore.h"
#include "Export/BlackStretchDetector.h"
#include "Export/ExportReadinessStore.h"
#include "Export/TimelineExporter.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Platform/Foundation/StandardLocations.h"
#include "Platform/Foundation/UserDefaults.h"
#include "StallProbe.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

namespace bench = oryn::bench;

constexpr int kFps = 30;

/// The pictures' size: 1080p, or in a smoke run the small camera clips other cases make.
QSize frameSize()
{
    return bench::pick(QSize(1920, 1080), QSize(640, 360));
}

QStringList clipsOfFrameSize(int count, int seconds)
{
    return bench::cameraClips(count, seconds, frameSize().width(), frameSize().height());
}

void AdvancedExportTwoPassH264(benchmark::State& state)
{
    const int seconds = bench::pick(20, 1);
    const QString clip = clipsOfFrameSize(1, seconds).value(0);
    QTemporaryDir dir;
    const int rounds = bench::rounds(3);
    for (auto _ : state) {
        const QString loadBefore = bench::loadAverage();
        bench::Tool ours{QStringLiteral("oryn"), {}}, ffmpeg{QStringLiteral("ffmpeg"), {}};
        const auto checked = [&](bench::Run run, const QString& out) {
            return bench::checkedMovie(std::move(run), out, qint64(seconds) * kFps, seconds);
        };
        for (int round = 0; round < rounds; ++round) {
            const QString ourOut = dir.filePath(QStringLiteral("oryn.mp4"));
            ours.runs.push_back(checked(bench::measureInProcess([&] {
                                            oryn::TimelineExportRequest request;
                                            request.clips = {{clip, 0.0, double(seconds)}};
                                            request.outputPath = ourOut;
                                            request.renderSizeOverride = frameSize();
                                            request.frameRate = oryn::ExportFrameRate::fps30;
                                            oryn::AdvancedExportConfig config;
                                            config.videoBitrateMbps = 8.0;
                                            config.maxBitrateMbps = 12.0;
                                            config.audioBitrate = 192;
                                            config.embedThumbnail = false;
                                            request.advanced = config;
                                            const auto result = oryn::bench::runExport(request);
                                            if (!result)
                                                std::printf("oryn export failed: %s\n",
                                                            qPrintable(result.error().description()));
                                            return bool(result);
                                        }),
                                        ourOut));
            if (bench::peers()) {
                const QString theirOut = dir.filePath(QStringLiteral("ffmpeg.mp4"));
                const QStringList common{"-nostdin",   "-v",      "error",        "-y",
                                         "-i",         clip,      "-t",           QString::number(seconds),
                                         "-c:v",       "libx264", "-preset",      "medium",
                                         "-profile:v", "high",    "-b:v",         "8M",
                                         "-maxrate",   "12M",     "-bufsize",     "24M",
                                         "-pix_fmt",   "yuv420p", "-passlogfile", dir.filePath(QStringLiteral("pass"))};
                bench::Run first = bench::measureProcess(QStringLiteral("ffmpeg"),
                                                         common + QStringList{"-an", "-pass", "1", "-f", "null", "-"});
                bench::Run second =
                    bench::measureProcess(QStringLiteral("ffmpeg"),
                                          common
                                              + QStringList{"-pass", "2", "-c:a", "aac", "-b:a", "192k", "-ar", "48000",
                                                            "-ac", "2", "-movflags", "+faststart", theirOut});
                bench::Run both = second;
                both.ok = first.ok && second.ok;
                both.failure = first.ok ? second.failure : first.failure;
                both.wallSeconds += first.wallSeconds;
                both.cpuSeconds += first.cpuSeconds;
                ffmpeg.runs.push_back(checked(both, theirOut));
            }
        }
        if (!ours.allOk()) {
            state.SkipWithError(qPrintable(ours.firstFailure()));
        } else {
            state.SetIterationTime(ours.medianWall());
            state.counters["oryn_cpu_s"] = ours.medianCpu();
        }
        bench::printComparison(QStringLiteral("Advanced export, two-pass H.264 8 Mbit/s, 1080p30"), ours, {ffmpeg},
                               {{QStringLiteral("ffmpeg"), QStringLiteral("cpu"), 1.1}}, loadBefore, {});
    }
}
BENCHMARK(AdvancedExportTwoPassH264)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

/// A timeline of `clips` back to back, each a whole camera clip with its sound.
oryn::Project readinessProject(const QStringList& clips, int seconds)
{
    oryn::Timeline timeline;
    timeline.id = QStringLiteral("T");
    timeline.name = QStringLiteral("Readiness");
    timeline.frameRate = kFps;
    oryn::Project project;
    project.id = QStringLiteral("BENCH");
    project.name = QStringLiteral("Bench");
    project.width = frameSize().width();
    project.height = frameSize().height();
    project.frameRate = kFps;
    for (int i = 0; i < clips.size(); ++i) {
        oryn::MediaAsset asset;
        asset.id = QStringLiteral("a%1").arg(i);
        asset.filePath = clips[i];
        asset.name = QFileInfo(clips[i]).fileName();
        asset.hasAudio = true;
        asset.width = frameSize().width();
        asset.height = frameSize().height();
        project.mediaAssets.append(asset);
        oryn::Clip clip;
        clip.id = QStringLiteral("c%1").arg(i);
        clip.name = asset.name;
        clip.assetId = asset.id;
        clip.timelineStartFrame = qint64(i) * seconds * kFps;
        clip.durationFrames = qint64(seconds) * kFps;
        clip.sourceOutFrame = clip.durationFrames;
        timeline.primaryStoryline.append(clip);
    }
    timeline.durationFrames = qint64(clips.size()) * seconds * kFps;
    project.timelines = {timeline};
    return project;
}

void ReadinessBlackDetectionAgainstBlackdetect(benchmark::State& state)
{
    const int seconds = bench::pick(60, 2);
    const QString clip = clipsOfFrameSize(1, seconds).value(0);
    const oryn::Project project = readinessProject({clip}, seconds);
    oryn::RenderGraphBuilder::Request request;
    request.projectSize = frameSize();
    const auto graph = std::make_shared<const oryn::RenderGraph>(oryn::RenderGraphBuilder::build(
        project.timelines.first(), oryn::TimelinePlayerCache::indexAssets(project.mediaAssets), request));
    const int rounds = bench::rounds(3);
    for (auto _ : state) {
        const QString loadBefore = bench::loadAverage();
        bench::Tool ours{QStringLiteral("oryn"), {}}, ffmpeg{QStringLiteral("ffmpeg"), {}};
        for (int round = 0; round < rounds; ++round) {
            ours.runs.push_back(bench::measureInProcess([&] {
                const std::atomic<bool> cancel = false;
                const auto found = oryn::BlackStretchDetector::detect(graph, frameSize(), {}, cancel);
                if (!found)
                    std::printf("black detection failed: %s\n", qPrintable(found.error()));
                return found && found->isEmpty();
            }));
            if (bench::peers())
                ffmpeg.runs.push_back(
                    bench::measureProcess(QStringLiteral("ffmpeg"),
                                          {"-nostdin", "-v", "error", "-i", clip, "-vf",
                                           "blackdetect=d=2:pix_th=0.10:pic_th=0.98", "-an", "-f", "null", "-"}));
        }
        if (!ours.allOk()) {
            state.SkipWithError(qPrintable(ours.firstFailure()));
        } else {
            state.SetIterationTime(ours.medianWall());
            state.counters["oryn_cpu_s"] = ours.medianCpu();
        }
        bench::printComparison(QStringLiteral("Black detection of a 1080p30 programme"), ours, {ffmpeg},
                               {{QStringLiteral("ffmpeg"), QStringLiteral("cpu"), 1.0}}, loadBefore, {});
    }
}
BENCHMARK(ReadinessBlackDetectionAgainstBlackdetect)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

void ReadinessOfATenMinuteTimeline(benchmark::State& state)
{
    // A smoke run: the 1 s camera clips other cases make.
    const int seconds = bench::pick(60, 1);
    const int count = bench::pick(10, 2);
    QStringList clips = clipsOfFrameSize(count, seconds);
    QTemporaryDir dir;
    oryn::StandardLocations::setOverrideRoot(dir.path());
    const auto restoreRoot = qScopeGuard([] { oryn::StandardLocations::setOverrideRoot(oryn::bench::dataRoot()); });
    oryn::UserDefaults defaults(dir.filePath(QStringLiteral("defaults.ini")));
    oryn::JobRegistry jobs;
    for (auto _ : state) {
        oryn::EditorStore store(readinessProject(clips, seconds), &defaults);
        oryn::ExportReadinessStore readiness(store, &jobs);
        bench::StallProbe probe;
        const bench::CpuStopwatch clock;
        probe.start();
        readiness.runChecks();
        bench::turnEventLoopUntil([&] { return !readiness.isRunning(); });
        probe.stop();
        const double elapsed = clock.wallSeconds();
        // The workers' CPU: the process's less the GUI thread's, which the probe keeps busy.
        const double workersCpu = clock.cpuSeconds() - probe.spanCpuSeconds();
        state.SetIterationTime(elapsed);
        if (!readiness.runComplete() || readiness.checks().size() != 15) {
            state.SkipWithError("the checks did not complete");
            return;
        }
        std::printf("   readiness of %d s: %.2f s of the workers' CPU, %.2f s wall, %lld of 15 passed; longest "
                    "GUI-thread gap %.1f ms (wall), %.1f ms (CPU); %s\n",
                    count * seconds, workersCpu, elapsed, qlonglong(readiness.passedCount()), probe.longestMs(),
                    probe.longestCpuMs(), qPrintable(bench::loadAverage()));
        if (!bench::smoke()) {
            bench::judgeAtMost(QStringLiteral("Readiness of a 10-minute timeline: workers' CPU <= 20 s"), workersCpu,
                               20.0, QStringLiteral("s of CPU (wall %1 s)").arg(elapsed, 0, 'f', 2));
            bench::judgeAtMost(QStringLiteral("Readiness of a 10-minute timeline: longest GUI-thread CPU <= 16 ms"),
                               probe.longestCpuMs(), bench::kStallFrameMs, bench::cpuMsBesideWall(probe.longestMs()));
        }
    }
}
BENCHMARK(ReadinessOfATenMinuteTimeline)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace
