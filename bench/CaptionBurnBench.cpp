// Drawing burned-in captions, frame by frame, against ffmpeg's `ass` filter on the
// same script and frame size (both to nowhere, so only the drawing counts).
#include "BenchHarness.h"

#include "Platform/Media/SubtitleRenderer.h"
#include "Platform/Media/SubtitleScript.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

using namespace oryn;

constexpr int kFps = 30;

/// A caption every 3 s, each shown for 2.5 s, boxed and outlined, with a fade.
QList<SubtitleCue> captions(int seconds)
{
    QList<SubtitleCue> cues;
    for (int s = 0; s + 3 <= seconds; s += 3) {
        SubtitleLook look;
        look.outlineWidth = 2;
        look.box = (s / 3) % 2 == 1;
        look.boxCornerRadius = 6;
        look.animation = SubtitleLook::Animation::fade;
        cues.append({QStringLiteral("Caption number %1, which says what is being said on screen").arg(s / 3 + 1),
                     qint64(s) * 1000, qint64(s) * 1000 + 2500, look});
    }
    return cues;
}

void CaptionFramesVsFfmpegAss(benchmark::State& state)
{
    const int seconds = bench::pick(60, 6);
    const QSize size(1920, 1080);
    const QList<SubtitleCue> cues = captions(seconds);
    QTemporaryDir dir;
    const QString assPath = dir.filePath(QStringLiteral("captions.ass"));
    {
        QFile file(assPath);
        if (!file.open(QIODevice::WriteOnly) || file.write(SubtitleScript::script(cues, size).toUtf8()) < 0) {
            state.SkipWithError("cannot write the script");
            return;
        }
    }
    const int frames = seconds * kFps;
    for (auto _ : state) {
        const QString loadBefore = bench::loadAverage();
        bench::Tool ours{QStringLiteral("oryn"), {}}, ffmpeg{QStringLiteral("ffmpeg"), {}};
        for (int round = 0; round < bench::rounds(3); ++round) {
            ours.runs.push_back(bench::measureInProcess([&] {
                // A fresh renderer each round: its per-caption pictures are part of the work.
                const SubtitleRenderer renderer(cues);
                QImage frame(size, QImage::Format_RGB32);
                qint64 ink = 0;
                for (int n = 0; n < frames; ++n) {
                    frame.fill(Qt::black);
                    QPainter painter(&frame);
                    renderer.paint(painter, size, qint64(n) * 1000 / kFps);
                    painter.end();
                    ink += qRed(frame.pixel(size.width() / 2, size.height() - 60));
                }
                benchmark::DoNotOptimize(ink);
                return true;
            }));
            ffmpeg.runs.push_back(bench::measureProcess(
                QStringLiteral("ffmpeg"),
                {"-nostdin", "-v", "error", "-f", "lavfi", "-i",
                 QStringLiteral("color=black:s=1920x1080:r=%1:d=%2,format=rgb24").arg(kFps).arg(seconds), "-vf",
                 "ass=" + assPath, "-f", "null", "-"}));
        }
        if (!ours.allOk())
            state.SkipWithError(qPrintable(ours.firstFailure()));
        else
            state.SetIterationTime(ours.medianWall());
        bench::printComparison(QStringLiteral("captions drawn on %1 frames of 1080p").arg(frames), ours, {ffmpeg},
                               {{QStringLiteral("ffmpeg"), QStringLiteral("cpu"), 1.0}}, loadBefore,
                               QStringLiteral("ffmpeg also makes its black frames; we fill ours"));
    }
}
BENCHMARK(CaptionFramesVsFfmpegAss)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace
