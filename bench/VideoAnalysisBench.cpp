// Exports through the stabiliser and the denoiser against ffmpeg doing the same
// work with its own filters and libx264: W15 a shaky 60 s 1080p clip stabilised
// (our detection pass and transform against vidstabdetect then vidstabtransform),
// W16 a noisy 60 s 1080p clip denoised (against nlmeans at its defaults).

#include "BenchHarness.h"
#include "BenchMedia.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "ExportRounds.h"

#include "Core/Engine/Analysis/StabilizationPasses.h"
#include "Core/Engine/Picture/RenderGraphBuilder.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Models/Video/StabilizationSettings.h"
#include "Core/Models/Video/VideoDenoiseSettings.h"
#include "Export/TimelineExporter.h"

#include "../tests/support/MediaFixtures.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>

namespace {

namespace bench = oryn::bench;
using oryn::test::MediaFixtures;

int seconds()
{
    return bench::pick(60, 1);
}

QSize frameSize()
{
    return bench::pick(QSize(1920, 1080), QSize(320, 180));
}

// testsrc2 seen by a camera that shakes (a crop that wanders about ±30 px) or
// through ffmpeg's temporal noise, with a tone: H.264/AAC as a camera writes it.
QString sourceClip(bool shaky)
{
    const QSize size = frameSize();
    const int margin = size.width() / 48;
    const QString name = QStringLiteral("%1_%2x%3_%4s_v1.mp4")
                             .arg(shaky ? QStringLiteral("stabilize_bench") : QStringLiteral("denoise_bench"))
                             .arg(size.width())
                             .arg(size.height())
                             .arg(seconds());
    return bench::fixtures().make(name, [=](const QString& out) {
        const QString picture = shaky
            ? QStringLiteral("testsrc2=size=%1x%2:rate=30:duration=%3,crop=%4:%5:x='%6+%6*sin(n*0.9)*cos(n*0.13)':"
                             "y='%6+%6*sin(n*0.7+1)*cos(n*0.11)'")
                  .arg(size.width() + 2 * margin)
                  .arg(size.height() + 2 * margin)
                  .arg(seconds())
                  .arg(size.width())
                  .arg(size.height())
                  .arg(margin)
            : QStringLiteral("testsrc2=size=%1x%2:rate=30:duration=%3,noise=alls=20:allf=t")
                  .arg(size.width())
                  .arg(size.height())
                  .arg(seconds());
        return MediaFixtures::ffmpeg(
            {"-f",        "lavfi",
             "-i",        picture,
             "-f",        "lavfi",
             "-i",        QStringLiteral("sine=frequency=440:sample_rate=48000:duration=%1").arg(seconds()),
             "-c:v",      "libx264",
             "-preset",   "veryfast",
             "-g",        "60",
             "-pix_fmt",  "yuv420p",
             "-c:a",      "aac",
             "-ac",       "2",
             "-shortest", out});
    });
}

QStringList encoder()
{
    return {"-c:v",    "libx264", "-preset", "medium", "-crf", "18",  "-pix_fmt",
            "yuv420p", "-c:a",    "aac",     "-b:a",   "192k", "-ar", "48000"};
}

// Our export of the clip with one effect, as the export sheet renders it.
oryn::TimelineExportRequest request(const QString& clip, const oryn::Effect& effect, const QString& out)
{
    oryn::MediaAsset asset;
    asset.id = QStringLiteral("A");
    asset.filePath = clip;
    asset.frameRate = 30;
    asset.width = frameSize().width();
    asset.height = frameSize().height();
    asset.durationFrames = seconds() * 30;
    oryn::Clip c;
    c.id = QStringLiteral("c");
    c.assetId = asset.id;
    c.type = oryn::NLEClipType::video;
    c.durationFrames = seconds() * 30;
    c.sourceOutFrame = c.durationFrames;
    c.editDetails().effects = {effect};
    oryn::Timeline timeline;
    timeline.frameRate = 30;
    timeline.durationFrames = c.durationFrames;
    timeline.primaryStoryline = {c};
    const QHash<QString, oryn::MediaAsset> assets{{asset.id, asset}};
    oryn::RenderGraphBuilder::Request build;
    build.projectSize = frameSize();
    oryn::TimelineExportRequest r;
    r.outputPath = out;
    r.preset = oryn::ExportPreset::youtube16x9;
    r.fileFormat = oryn::ExportFileFormat::mp4;
    r.qualityMode = oryn::ExportQualityMode::high;
    r.frameRate = oryn::ExportFrameRate::fps30;
    r.renderSizeOverride = frameSize();
    r.pictures = std::make_shared<const oryn::RenderGraph>(oryn::RenderGraphBuilder::build(timeline, assets, build));
    r.soundTimeline = timeline;
    r.soundAssets = assets;
    return r;
}

bench::Run checked(bench::Run run, const QString& out)
{
    return bench::checkedMovie(std::move(run), out, seconds() * 30, seconds(), 2);
}

bench::Run sum(const bench::Run& a, const bench::Run& b)
{
    bench::Run r;
    r.ok = a.ok && b.ok;
    r.failure = a.ok ? b.failure : a.failure;
    r.wallSeconds = a.wallSeconds + b.wallSeconds;
    r.cpuSeconds = a.cpuSeconds + b.cpuSeconds;
    return r;
}

// Our export with `effect` against `peerRun`, which writes its movie to `out` (its
// working files in `folder`) and gives its run with that movie checked.
void compare(benchmark::State& state, const QString& task, const QString& clip, const oryn::Effect& effect,
             const std::function<bench::Run(const QString& folder, const QString& out)>& peerRun,
             const QString& peerName, double atMost, const QString& note = {})
{
    QTemporaryDir dir;
    if (clip.isEmpty() || !dir.isValid()) {
        state.SkipWithError("cannot make the clip");
        return;
    }
    oryn::StabilizationPasses& passes = oryn::StabilizationPasses::shared();
    for (auto _ : state) {
        const QString loadBefore = bench::loadAverage();
        bench::Tool ours{QStringLiteral("oryn"), {}}, peer{peerName, {}};
        const std::vector<bench::Goal> goals{{peerName, QStringLiteral("cpu"), atMost}};
        for (int round = 0; !bench::roundsSettled(round, bench::rounds(3), {&ours, &peer}, goals); ++round) {
            // Every round measures the clip afresh: the pass is part of the work.
            passes.setCacheFolder({});
            passes.forgetMemory();
            const QString ourOut = dir.filePath(QStringLiteral("oryn.mp4"));
            ours.runs.push_back(checked(bench::measureInProcess([&] {
                                            const auto result = oryn::bench::runExport(request(clip, effect, ourOut));
                                            if (!result)
                                                std::printf("oryn export failed: %s\n",
                                                            qPrintable(result.error().description()));
                                            return bool(result);
                                        }),
                                        ourOut));
            if (!bench::peers())
                continue;
            const QString peerOut = dir.filePath(QStringLiteral("peer.mp4"));
            peer.runs.push_back(peerRun(dir.path(), peerOut));
        }
        if (!ours.allOk()) {
            state.SkipWithError(qPrintable(ours.firstFailure()));
        } else {
            state.SetIterationTime(ours.medianWall());
            state.counters["oryn_cpu_s"] = ours.medianCpu();
        }
        bench::printComparison(task, ours, {peer}, goals, loadBefore, note);
    }
}

// W15: a shaky clip stabilised in the export, the detection pass included, against
// ffmpeg's two vidstab passes with the same options and libx264.
void W15_Stabilize60s1080p(benchmark::State& state)
{
    oryn::StabilizationSettings s;
    s.enabled = true;
    s.rollingShutterCorrection = false;
    oryn::Effect effect;
    effect.id = QStringLiteral("stabilization_c");
    effect.type = oryn::EffectTypeName::stabilization;
    effect.parameters = {{QStringLiteral("enabled"), oryn::CodableValue(1.0)},
                         {QStringLiteral("mode"), oryn::CodableValue(QStringLiteral("Smooth"))},
                         {QStringLiteral("strength"), oryn::CodableValue(s.strength)},
                         {QStringLiteral("smoothingWindow"), oryn::CodableValue(double(s.smoothingWindow))},
                         {QStringLiteral("cropMode"), oryn::CodableValue(QStringLiteral("Stabilize & Crop"))},
                         {QStringLiteral("rollingShutterCorrection"), oryn::CodableValue(0.0)},
                         {QStringLiteral("horizonLeveling"), oryn::CodableValue(0.0)},
                         {QStringLiteral("horizonAngle"), oryn::CodableValue(0.0)},
                         {QStringLiteral("zoomToFillEnabled"), oryn::CodableValue(1.0)}};
    const QString clip = sourceClip(true);
    const int maxShift = int(std::lround(0.15 * s.strength * frameSize().height()));
    compare(
        state,
        QStringLiteral("W15_Stabilize60s1080p: %1 s %2x%3 stabilised and encoded")
            .arg(seconds())
            .arg(frameSize().width())
            .arg(frameSize().height()),
        clip, effect,
        [&](const QString& folder, const QString& out) {
            const QString trf = folder + QStringLiteral("/motions.trf");
            const bench::Run detect = bench::measureProcess(
                QStringLiteral("ffmpeg"),
                {"-nostdin", "-v", "error", "-y", "-i", clip, "-vf",
                 QStringLiteral("vidstabdetect=shakiness=5:accuracy=15:stepsize=6:mincontrast=0.25:result=%1").arg(trf),
                 "-f", "null", "-"});
            const bench::Run transform = bench::measureProcess(
                QStringLiteral("ffmpeg"),
                QStringList{"-nostdin", "-v", "error", "-y", "-i", clip, "-vf",
                            QStringLiteral("vidstabtransform=input=%1:smoothing=%2:maxshift=%3:maxangle=%4:optzoom=1:"
                                           "crop=black:interpol=bilinear")
                                .arg(trf)
                                .arg(s.smoothingWindow / 2)
                                .arg(maxShift)
                                .arg(0.15 * s.strength)}
                    + encoder() + QStringList{out});
            return checked(sum(detect, transform), out);
        },
        QStringLiteral("ffmpeg vidstab x2"), 1.2);
}
BENCHMARK(W15_Stabilize60s1080p)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// ffmpeg's nlmeans at its defaults with libx264, over stretches of `clip`: its CPU
// and wall time scaled to the whole clip by frames. The filter does the same work
// on every frame, whatever the picture (a sum over the whole frame for each offset
// of its search window): over the whole clip it cost a fifth of a whole run of this
// program, for a ratio a dozen times under its goal. So it denoises four of the
// clip's 2 s GOPs, spread over it, each from its key frame on in a process of its
// own, the four side by side; each stretch's movie is checked. The filter runs on
// one thread in each: its slice threads share out the part that is not the sums
// and double its CPU for the same frames (39 CPU-s for 15 frames at 1080p on 15
// cores, 20 on one), so the peer on one thread is the cheaper one to beat. Each
// process holds about a GB at 1080p (its filter's sums, x264's look-ahead), so no
// more run at once than the machine's free memory holds. A clip of one GOP (a
// smoke run's) is denoised whole into `out`, unscaled.
bench::Run nlmeansSampled(const QString& clip, const QString& folder, const QString& out)
{
    constexpr int kGopSeconds = 2;
    constexpr int kStretches = 4;
    constexpr double kPartMB = 1024, kHeadroomMB = 1536;
    const int gops = std::max(1, seconds() / kGopSeconds);
    if (gops == 1)
        return checked(bench::measureProcess(QStringLiteral("ffmpeg"),
                                             QStringList{"-nostdin", "-v", "error", "-y", "-i", clip, "-filter_threads",
                                                         "1", "-vf", "nlmeans"}
                                                 + encoder() + QStringList{out}),
                       out);
    const int inMemory = int((bench::availableMemoryMB() - kHeadroomMB) / kPartMB);
    const int stretches = std::clamp(std::min({bench::usableCores(), kStretches, inMemory}), 1, gops);
    std::vector<bench::Command> commands;
    for (int i = 0; i < stretches; ++i) {
        // The middle GOP of each of `stretches` equal spans of the clip.
        const int gop = (2 * i + 1) * gops / (2 * stretches);
        commands.push_back(
            {QStringLiteral("ffmpeg"),
             QStringList{"-nostdin", "-v", "error", "-y", "-ss", QString::number(gop * kGopSeconds), "-t",
                         QString::number(kGopSeconds), "-i", clip, "-filter_threads", "1", "-vf", "nlmeans"}
                 + encoder() + QStringList{QStringLiteral("%1/nlmeans-%2.mp4").arg(folder).arg(i)}});
    }
    bench::Run run = bench::measureProcessesTogether(commands);
    for (const bench::Command& c : commands)
        run = bench::checkedMovie(std::move(run), c.arguments.last(), qint64(kGopSeconds) * 30, kGopSeconds, 2);
    const double scale = double(gops) / double(stretches);
    run.cpuSeconds *= scale;
    run.wallSeconds *= scale;
    return run;
}

// W16: a noisy clip denoised in the export at the default settings, against
// ffmpeg's nlmeans at its defaults and libx264.
void W16_Denoise60s1080p(benchmark::State& state)
{
    oryn::VideoDenoiseSettings s;
    s.enabled = true;
    oryn::Effect effect;
    effect.type = oryn::EffectTypeName::videoDenoise;
    effect.parameters = {{QStringLiteral("settingsJSON"), oryn::CodableValue(QString::fromUtf8(*s.toJson()))},
                         {QStringLiteral("lumaAmount"), oryn::CodableValue(s.lumaAmount)},
                         {QStringLiteral("chromaAmount"), oryn::CodableValue(s.chromaAmount)}};
    const QString clip = sourceClip(false);
    compare(
        state,
        QStringLiteral("W16_Denoise60s1080p: %1 s %2x%3 denoised and encoded")
            .arg(seconds())
            .arg(frameSize().width())
            .arg(frameSize().height()),
        clip, effect, [&](const QString& folder, const QString& out) { return nlmeansSampled(clip, folder, out); },
        QStringLiteral("ffmpeg nlmeans"), 1.0,
        bench::smoke()
            ? QString()
            : QStringLiteral("ffmpeg nlmeans: 2 s stretches spread over the clip (four where memory allows), "
                             "side by side, its CPU and wall time scaled to the whole clip by frames"));
}
BENCHMARK(W16_Denoise60s1080p)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace
