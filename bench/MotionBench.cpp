// Retimed pictures against ffmpeg on the same work, rendered frame by frame
// without encoding on either side: a quarter-speed optical-flow slow motion of a
// 1080p camera clip (ffmpeg's minterpolate in its motion-compensated mode makes the
// same in-between frames), and a 600× timelapse of an hour of 1080p (ffmpeg's
// select keeps the same frames, decoding every one of them).
#include "BenchHarness.h"
#include "BenchMedia.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "ExportRounds.h"

#include "Core/Engine/Picture/RenderGraphBuilder.h"
#include "Core/Engine/Picture/RenderGraphRenderer.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Core/Models/Timeline/Timeline.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

using namespace oryn;

constexpr int kFps = 30;

void OpticalFlowSlowMo1080p(benchmark::State& state)
{
    // A smoke run: a second of the small camera clip other cases make.
    const int seconds = bench::pick(2, 1);
    const QSize size = bench::pick(QSize(1920, 1080), QSize(320, 180));
    const QString media = bench::cameraClips(1, seconds, size.width(), size.height()).value(0);
    // A quarter speed: each second of source gives four of output.
    const qint64 outputFrames = qint64(seconds) * kFps * 4 - 4;
    MediaAsset asset;
    asset.id = QStringLiteral("a");
    asset.filePath = media;
    asset.frameRate = kFps;
    asset.durationFrames = qint64(seconds) * kFps;
    asset.width = size.width();
    asset.height = size.height();
    Clip clip;
    clip.id = QStringLiteral("slow");
    clip.assetId = asset.id;
    clip.durationFrames = outputFrames;
    clip.sourceOutFrame = outputFrames;
    clip.editDetails().speed = 0.25;
    clip.editDetails().retimerQuality = RetimerQuality::opticalFlow;
    Timeline timeline;
    timeline.frameRate = kFps;
    timeline.primaryStoryline = {clip};
    RenderGraphBuilder::Request request;
    request.projectSize = size;
    const auto graph = std::make_shared<const RenderGraph>(
        RenderGraphBuilder::build(timeline, QHash<QString, MediaAsset>{{asset.id, asset}}, request));

    const int rounds = bench::rounds(3);
    for (auto _ : state) {
        const QString loadBefore = bench::loadAverage();
        bench::Tool ours{QStringLiteral("oryn"), {}}, ffmpeg{QStringLiteral("ffmpeg"), {}};
        const std::vector<bench::Goal> goals{{QStringLiteral("ffmpeg"), QStringLiteral("cpu"), 1.0}};
        for (int round = 0; !bench::roundsSettled(round, rounds, {&ours, &ffmpeg}, goals); ++round) {
            ours.runs.push_back(
                bench::measureInProcess([&] { return bench::renderEveryFrame(graph, size, outputFrames); }));
            if (bench::peers())
                ffmpeg.runs.push_back(
                    bench::measureProcess(QStringLiteral("ffmpeg"),
                                          {"-nostdin", "-v", "error", "-i", media, "-vf",
                                           QStringLiteral("setpts=4*PTS,minterpolate=fps=%1:mi_mode=mci").arg(kFps),
                                           "-frames:v", QString::number(outputFrames), "-f", "null", "-"}));
        }
        if (!ours.allOk()) {
            state.SkipWithError(qPrintable(ours.firstFailure()));
        } else {
            state.SetIterationTime(ours.medianWall());
            state.counters["oryn_cpu_s"] = ours.medianCpu();
        }
        bench::printComparison(QStringLiteral("OpticalFlowSlowMo1080p, %1 frames at 25 %").arg(outputFrames), ours,
                               {ffmpeg}, goals, loadBefore,
                               QStringLiteral("both decode and interpolate only; neither encodes"));
    }
}
BENCHMARK(OpticalFlowSlowMo1080p)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

void Timelapse600x(benchmark::State& state)
{
    constexpr int kSpeed = 600;
    // An hour of camera footage (40 s of tiny pictures in a smoke run: two frames
    // of the timelapse, the second 600 frames into the source; without the sound
    // the timelapse never reads, whose encoding would cost twice the pictures'). The
    // hour is a 16 s stretch joined end to end: both sides still decode every frame
    // of an hour-long file, and making it costs seconds instead of half an hour of
    // encoding.
    const int seconds = bench::pick(3600, 40);
    const QSize size = bench::pick(QSize(1920, 1080), QSize(160, 90));
    const QString media =
        bench::smoke() ? bench::silentCameraClip(seconds, size) : bench::joinedCameraClip(seconds, size);
    const qint64 sourceFrames = qint64(seconds) * kFps;
    const qint64 outputFrames = sourceFrames / kSpeed;
    MediaAsset asset;
    asset.id = QStringLiteral("a");
    asset.filePath = media;
    asset.frameRate = kFps;
    asset.durationFrames = sourceFrames;
    asset.width = size.width();
    asset.height = size.height();
    Clip clip;
    clip.id = QStringLiteral("lapse");
    clip.assetId = asset.id;
    clip.durationFrames = outputFrames;
    clip.sourceOutFrame = sourceFrames;
    // As "Apply Timelapse" leaves it: the speed on the clip, the plain mode recorded.
    clip.editDetails().speed = kSpeed;
    Effect lapse;
    lapse.id = QStringLiteral("tl");
    lapse.type = EffectTypeName::timelapse;
    lapse.parameters = {{QStringLiteral("speedMultiplier"), CodableValue(double(kSpeed))},
                        {QStringLiteral("mode"), CodableValue(QStringLiteral("Timelapse"))},
                        {QStringLiteral("deflickerEnabled"), CodableValue(false)},
                        {QStringLiteral("motionBlurEnabled"), CodableValue(false)},
                        {QStringLiteral("stabilizationEnabled"), CodableValue(false)}};
    clip.editDetails().effects = {lapse};
    Timeline timeline;
    timeline.frameRate = kFps;
    timeline.primaryStoryline = {clip};
    RenderGraphBuilder::Request request;
    request.projectSize = size;
    const auto graph = std::make_shared<const RenderGraph>(
        RenderGraphBuilder::build(timeline, QHash<QString, MediaAsset>{{asset.id, asset}}, request));

    const int rounds = bench::rounds(3);
    for (auto _ : state) {
        const QString loadBefore = bench::loadAverage();
        bench::Tool ours{QStringLiteral("oryn"), {}}, ffmpeg{QStringLiteral("ffmpeg"), {}};
        const std::vector<bench::Goal> goals{{QStringLiteral("ffmpeg"), QStringLiteral("cpu"), 0.5}};
        for (int round = 0; !bench::roundsSettled(round, rounds, {&ours, &ffmpeg}, goals); ++round) {
            ours.runs.push_back(
                bench::measureInProcess([&] { return bench::renderEveryFrame(graph, size, outputFrames); }));
            if (bench::peers())
                ffmpeg.runs.push_back(bench::measureProcess(QStringLiteral("ffmpeg"),
                                                            {"-nostdin", "-v", "error", "-i", media, "-an", "-vf",
                                                             QStringLiteral("select='not(mod(n,%1))'").arg(kSpeed),
                                                             "-fps_mode", "passthrough", "-f", "null", "-"}));
        }
        if (!ours.allOk()) {
            state.SkipWithError(qPrintable(ours.firstFailure()));
        } else {
            state.SetIterationTime(ours.medianWall());
            state.counters["oryn_cpu_s"] = ours.medianCpu();
        }
        bench::printComparison(
            QStringLiteral("Timelapse600x, %1 s of source, %2 frames").arg(seconds).arg(outputFrames), ours, {ffmpeg},
            goals, loadBefore, QStringLiteral("both decode and keep every 600th frame; neither encodes"));
    }
}
BENCHMARK(Timelapse600x)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace
