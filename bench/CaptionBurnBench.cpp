// Drawing burned-in captions, frame by frame, against ffmpeg's `ass` filter on the
// same script and frame size (both to nowhere, so only the drawing counts); and a
// whole export with a caption every 3 s against the same export without them.
#include "BenchHarness.h"
#include "BenchMedia.h"
#include "ExportRounds.h"

#include "Core/Engine/Picture/RenderGraphBuilder.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Export/TimelineExporter.h"

#include "Platform/Media/SubtitleRenderer.h"
#include "Platform/Media/SubtitleScript.h"

#include <QFile>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>

namespace {

using namespace oryn;

// Shared by our frame loop, ffmpeg's source and the exported timeline, so that both sides of each
// comparison handle the same number of frames.
constexpr int kFps = 30;

/// A caption every 3 s, each shown for 2.5 s, boxed and outlined, with a fade.
QList<SubtitleCue> captions(int seconds)
{
    QList<SubtitleCue> cues;
    // Only whole 3 s slots get a caption: 60 s gives twenty, starting at 0 to 57 s, and a
    // remainder shorter than 3 s stays bare.
    for (int s = 0; s + 3 <= seconds; s += 3) {
        SubtitleLook look;
        look.outlineWidth = 2;
        // The second, fourth and so on are boxed, so the run covers captions with a box and
        // without.
        look.box = (s / 3) % 2 == 1;
        look.boxCornerRadius = 6;
        look.animation = SubtitleLook::Animation::fade;
        cues.append({QStringLiteral("Caption number %1, which says what is being said on screen").arg(s / 3 + 1),
                     qint64(s) * 1000, qint64(s) * 1000 + 2500, look});
    }
    return cues;
}

// Writes the cues as an ASS script for ffmpeg and gives the same cues directly to our renderer.
// Each round draws the full set of frames once per tool, and the medians over the rounds are
// compared.
void CaptionFramesVsFfmpegAss(benchmark::State& state)
{
    const int seconds = bench::pick(60, 6);
    const QSize size(1920, 1080);
    const QList<SubtitleCue> cues = captions(seconds);
    QTemporaryDir dir;
    const QString assPath = dir.filePath(QStringLiteral("captions.ass"));
    {
        // The inner scope closes the file, which flushes it, before ffmpeg opens it by path.
        QFile file(assPath);
        if (!file.open(QIODevice::WriteOnly) || file.write(SubtitleScript::script(cues, size).toUtf8()) < 0) {
            state.SkipWithError("cannot write the script");
            return;
        }
    }
    const int frames = seconds * kFps;
    // The benchmark is registered with one iteration, so this body runs once; the repetition is in
    // the round loop inside it.
    for (auto _ : state) {
        const QString loadBefore = bench::loadAverage();
        bench::Tool ours{QStringLiteral("oryn"), {}}, ffmpeg{QStringLiteral("ffmpeg"), {}};
        const std::vector<bench::Goal> goals{{QStringLiteral("ffmpeg"), QStringLiteral("cpu"), 1.0}};
        for (int round = 0; !bench::roundsSettled(round, bench::rounds(3), {&ours, &ffmpeg}, goals); ++round) {
            ours.runs.push_back(bench::measureInProcess([&] {
                // A fresh renderer each round: its per-caption pictures are part of the work.
                const SubtitleRenderer renderer(cues);
                QImage frame(size, QImage::Format_RGB32);
                qint64 ink = 0;
                for (int n = 0; n < frames; ++n) {
                    // One image serves all the frames, so it must be cleared each time; otherwise
                    // a fading caption would blend over the text left from the frame before.
                    frame.fill(Qt::black);
                    QPainter painter(&frame);
                    // Frame numbers become whole milliseconds, rounded down: frame 1 is at 33 ms,
                    // frame 100 at 3,333 ms.
                    renderer.paint(painter, size, qint64(n) * 1000 / kFps);
                    painter.end();
                    // Reading a pixel near the bottom centre of each frame and summing it gives
                    // the drawing a result that is used, so it cannot be optimised away.
                    ink += qRed(frame.pixel(size.width() / 2, size.height() - 60));
                }
                benchmark::DoNotOptimize(ink);
                return true;
            }));
            // With peers off, ffmpeg's run list stays empty and is still passed on to the settling
            // check and the printout.
            if (bench::peers())
                ffmpeg.runs.push_back(bench::measureProcess(
                    QStringLiteral("ffmpeg"),
                    {"-nostdin", "-v", "error", "-f", "lavfi", "-i",
                     QStringLiteral("color=black:s=1920x1080:r=%1:d=%2,format=rgb24").arg(kFps).arg(seconds), "-vf",
                     "ass=" + assPath, "-f", "null", "-"}));
        }
        // Only our own failure marks the case as failed; a failed ffmpeg run does not. The
        // comparison is printed either way.
        if (!ours.allOk())
            state.SkipWithError(qPrintable(ours.firstFailure()));
        else
            state.SetIterationTime(ours.medianWall());
        bench::printComparison(QStringLiteral("captions drawn on %1 frames of 1080p").arg(frames), ours, {ffmpeg},
                               goals, loadBefore, QStringLiteral("ffmpeg also makes its black frames; we fill ours"));
    }
}
// Manual time makes the library report the median set in the body, not the length of the whole
// loop, which also holds ffmpeg's runs and the repeated rounds.
BENCHMARK(CaptionFramesVsFfmpegAss)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

/// `seconds` of `frame` at 30 fps (a camera clip of `clipSeconds` cut in one after
/// another) and, on the caption lane, a caption every 3 s shown for 2.5 s.
Timeline captionedProgramme(const QString& clip, QSize frame, int clipSeconds, int seconds,
                            QHash<QString, MediaAsset>* assets)
{
    // The camera clips all refer to this one asset by its id, so it has to be in `assets`, which
    // must not be null, when the render graph is built.
    MediaAsset asset;
    asset.id = QStringLiteral("camera");
    asset.filePath = clip;
    asset.type = NLEMediaAssetType::video;
    asset.frameRate = kFps;
    asset.durationFrames = qint64(clipSeconds) * kFps;
    asset.width = frame.width();
    asset.height = frame.height();
    assets->insert(asset.id, asset);
    Timeline t;
    t.id = QStringLiteral("bench");
    t.name = QStringLiteral("Captioned");
    t.frameRate = kFps;
    for (int at = 0; at < seconds; at += clipSeconds) {
        Clip c;
        c.id = QStringLiteral("v%1").arg(at);
        c.type = NLEClipType::video;
        c.assetId = asset.id;
        c.timelineStartFrame = qint64(at) * kFps;
        // The last clip is shortened to the programme's end: 25 s made of 10 s clips would close
        // with one of 5 s.
        c.durationFrames = qint64(std::min(clipSeconds, seconds - at)) * kFps;
        c.sourceOutFrame = c.durationFrames;
        t.primaryStoryline.append(c);
    }
    for (int at = 0; at + 3 <= seconds; at += 3) {
        Clip c;
        c.id = QStringLiteral("c%1").arg(at);
        // A caption is an ordinary title clip on a connected layer, told apart by the semantic
        // role set below.
        c.type = NLEClipType::title;
        c.layerIndex = 3;
        c.timelineStartFrame = qint64(at) * kFps;
        c.connectionFrame = c.timelineStartFrame;
        // Multiplying first keeps the half second: 30 * 5 / 2 is 75 frames, where 5 / 2 taken
        // first would give 60.
        c.durationFrames = qint64(kFps) * 5 / 2;
        c.sourceOutFrame = c.durationFrames;
        c.editDetails().semanticRole = QStringLiteral("caption");
        c.editDetails().titleText = QStringLiteral("Caption number %1, which says what is being said").arg(at / 3 + 1);
        t.connectedClips.append(c);
    }
    t.durationFrames = qint64(seconds) * kFps;
    return t;
}

// Exports one timeline twice per round, with subtitle burning on and then off. The caption clips
// are in the timeline both times, so the switch in the build request is the only difference in
// what is rendered.
void CaptionedExportVsWithout(benchmark::State& state)
{
    // A minute holds twenty captions, each with its fades in and out: the share of
    // the drawing is that of a programme of any length. A smoke run: 3 s (one
    // caption) of the 1 s 640 x 360 clip other cases make.
    const int seconds = bench::pick(60, 3);
    const int clipSeconds = bench::pick(10, 1);
    const QSize frame = bench::pick(QSize(1920, 1080), QSize(640, 360));
    const QStringList clip = bench::cameraClips(1, clipSeconds, frame.width(), frame.height());
    if (clip.isEmpty() || clip.first().isEmpty()) {
        state.SkipWithError("cannot make the camera clip");
        return;
    }
    QHash<QString, MediaAsset> assets;
    const Timeline timeline = captionedProgramme(clip.first(), frame, clipSeconds, seconds, &assets);
    QTemporaryDir dir;
    // The render graph is built inside the lambda, so its cost falls within the measured time of
    // both variants. Later rounds write to the same two paths again, which keeps the folder to two
    // files.
    const auto exportOnce = [&](bool burn) {
        RenderGraphBuilder::Request build;
        build.projectSize = frame;
        build.burnSubtitles = burn;
        TimelineExportRequest request;
        request.pictures = std::make_shared<const RenderGraph>(RenderGraphBuilder::build(timeline, assets, build));
        request.outputPath = dir.filePath(burn ? QStringLiteral("captioned.mp4") : QStringLiteral("plain.mp4"));
        request.renderSizeOverride = frame;
        request.exactFrameDuration = MediaTime(1, kFps);
        request.qualityMode = ExportQualityMode::high;
        return bool(bench::runExport(request));
    };
    for (auto _ : state) {
        const QString loadBefore = bench::loadAverage();
        bench::Tool ours{QStringLiteral("oryn captioned"), {}}, plain{QStringLiteral("oryn without captions"), {}};
        // Interleaved, so a busy moment on the machine hurts both alike.
        const std::vector<bench::Goal> goals{{QStringLiteral("oryn without captions"), QStringLiteral("cpu"), 1.1}};
        for (int round = 0; !bench::roundsSettled(round, bench::rounds(3), {&ours, &plain}, goals); ++round) {
            ours.runs.push_back(bench::measureInProcess([&] { return exportOnce(true); }));
            // The plain export counts as a peer here: with peers off it is not run, and only the
            // captioned one is measured.
            if (bench::peers())
                plain.runs.push_back(bench::measureInProcess([&] { return exportOnce(false); }));
        }
        if (!ours.allOk())
            state.SkipWithError(qPrintable(ours.firstFailure()));
        else
            state.SetIterationTime(ours.medianWall());
        // The picture height gives the label, so a full run reads "a 60 s 1080p export" and a
        // smoke run "a 3 s 360p export".
        bench::printComparison(
            QStringLiteral("a %1 s %2p export with a caption every 3 s").arg(seconds).arg(frame.height()), ours,
            {plain}, goals, loadBefore,
            QStringLiteral("both encode the same pictures; only the captions' drawing differs"));
    }
}
BENCHMARK(CaptionedExportVsWithout)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace
