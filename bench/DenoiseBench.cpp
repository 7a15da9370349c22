// Video denoise in the export against ffmpeg's hqdn3d doing the same job with the
// same encoder: a clean test card with ffmpeg's temporal noise on it, kept nearly
// losslessly as the source. CPU time is the judged figure; the pictures are judged
// too: each export's PSNR against the clean card (before noise), and ours must be
// no worse than hqdn3d's. The denoiser runs at the amounts the clip analysis
// suggests for a noise floor this high, hqdn3d at its defaults.

#include "BenchHarness.h"
#include "BenchMedia.h"
#include "DenoiseCards.h"
#include "ExportRounds.h"
#include "SameWork.h"

#include "Core/Models/Timeline/Timeline.h"
#include "Export/TimelineExporter.h"

#include "../tests/support/MediaFixtures.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <optional>

// Its own namespace: the benchmark files are compiled in batches, where another
// file's helpers would clash.
namespace {
namespace denoiseExport {

namespace bench = oryn::bench;
using bench::denoiseCards::CameraCard;
using bench::denoiseCards::cleanCard;
using bench::denoiseCards::cleanCardIn;
using bench::denoiseCards::frameSize;
using bench::denoiseCards::noisyCameraClip;
using bench::denoiseCards::Programme;
using bench::denoiseCards::seconds;
using oryn::test::MediaFixtures;

// The card with temporal noise of strength 20, H.264 at a quality that keeps the
// noise as it is, with a tone.
QString noisyClip()
{
    const QString name = QStringLiteral("denoise_hqdn3d_%1x%2_%3s_v1.mp4")
                             .arg(frameSize().width())
                             .arg(frameSize().height())
                             .arg(seconds());
    return bench::fixtures().make(name, [](const QString& out) {
        return MediaFixtures::ffmpeg(
            {"-f",        "lavfi",
             "-i",        cleanCard() + QStringLiteral(",noise=alls=20:allf=t"),
             "-f",        "lavfi",
             "-i",        QStringLiteral("sine=frequency=440:sample_rate=48000:duration=%1").arg(seconds()),
             "-c:v",      "libx264",
             "-preset",   "veryfast",
             "-crf",      "8",
             "-g",        "60",
             "-pix_fmt",  "yuv420p",
             "-c:a",      "aac",
             "-ac",       "2",
             "-shortest", out});
    });
}

// What our export writes for this programme ("high" quality, web-optimised,
// "medium" bit rate): x264 "medium" at CRF 18 under the same rate cap, so both
// movies cost the encoder alike.
QStringList encoder()
{
    return bench::peerEncoderArguments(bench::peerMaxRate(seconds()));
}

oryn::TimelineExportRequest request(const QString& clip, const QString& out)
{
    const Programme programme(clip, true);
    oryn::TimelineExportRequest r;
    r.outputPath = out;
    r.preset = oryn::ExportPreset::youtube16x9;
    r.fileFormat = oryn::ExportFileFormat::mp4;
    r.qualityMode = oryn::ExportQualityMode::high;
    r.frameRate = oryn::ExportFrameRate::fps30;
    r.profileMode = oryn::ExportProfileMode::webOptimized;
    r.bitrateMode = oryn::ExportBitrateMode::medium;
    r.renderSizeOverride = frameSize();
    r.pictures = programme.pictures();
    r.soundTimeline = programme.timeline;
    r.soundAssets = programme.assets;
    return r;
}

// The movie's mean PSNR (all planes, 4:2:0) against the clean card, by ffmpeg's
// own measure; nothing when it cannot be read.
std::optional<double> psnrAgainstClean(const QString& movie)
{
    return bench::ffmpegPsnr({"-i", movie, "-f", "lavfi", "-i", cleanCard()},
                             QStringLiteral("[0:v]format=yuv420p[a];[1:v]format=yuv420p[b];[a][b]psnr"));
}

// The noisy card exported through our denoiser, against ffmpeg with hqdn3d and the
// same encoder settings; each first movie is kept for the picture measure.
void Denoise_Hqdn3d10s1080p(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString clip = noisyClip();
    if (clip.isEmpty() || !dir.isValid()) {
        state.SkipWithError("cannot make the clip");
        return;
    }
    const qint64 frames = seconds() * 30;
    for (auto _ : state) {
        const QString loadBefore = bench::loadAverage();
        bench::Tool ours{QStringLiteral("oryn"), {}}, peer{QStringLiteral("ffmpeg hqdn3d"), {}};
        std::optional<double> ourPsnr, peerPsnr;
        const std::vector<bench::Goal> goals{{peer.name, QStringLiteral("cpu"), 1.0}};
        for (int round = 0; !bench::roundsSettled(round, bench::rounds(3), {&ours, &peer}, goals); ++round) {
            const QString ourOut = dir.filePath(QStringLiteral("oryn.mp4"));
            bench::Run run = bench::measureInProcess([&] {
                const auto result = bench::runExport(request(clip, ourOut));
                if (!result)
                    std::printf("oryn export failed: %s\n", qPrintable(result.error().description()));
                return bool(result);
            });
            // A smoke run judges no picture, so it measures none.
            if (round == 0 && run.ok && !bench::smoke())
                ourPsnr = psnrAgainstClean(ourOut);
            if (!bench::peers()) {
                ours.runs.push_back(bench::checkedMovie(std::move(run), ourOut, frames, seconds(), 2));
                continue;
            }
            const QString peerOut = dir.filePath(QStringLiteral("peer.mp4"));
            bench::Run theirs =
                bench::measureProcess(QStringLiteral("ffmpeg"),
                                      QStringList{"-nostdin", "-v", "error", "-y", "-i", clip, "-vf", "hqdn3d"}
                                          + encoder() + QStringList{peerOut});
            if (round == 0 && theirs.ok)
                peerPsnr = psnrAgainstClean(peerOut);
            bench::checkSameWork(run, ourOut, theirs, peerOut);
            ours.runs.push_back(bench::checkedMovie(std::move(run), ourOut, frames, seconds(), 2));
            peer.runs.push_back(bench::checkedMovie(std::move(theirs), peerOut, frames, seconds(), 2));
        }
        if (!ours.allOk()) {
            state.SkipWithError(qPrintable(ours.firstFailure()));
        } else {
            state.SetIterationTime(ours.medianWall());
            state.counters["oryn_cpu_s"] = ours.medianCpu();
        }
        const auto dB = [](const std::optional<double>& v) {
            return v ? QString::number(*v, 'f', 2) + QStringLiteral(" dB") : QStringLiteral("not measured");
        };
        const QString task = QStringLiteral("Denoise_Hqdn3d10s1080p: %1 s %2x%3 noisy card denoised and encoded")
                                 .arg(seconds())
                                 .arg(frameSize().width())
                                 .arg(frameSize().height());
        bench::printComparison(
            task, ours, {peer}, goals, loadBefore,
            QStringLiteral("PSNR against the clean card: oryn %1, hqdn3d %2").arg(dB(ourPsnr), dB(peerPsnr)));
        const QString goal = QStringLiteral("Denoise PSNR against the clean card, hqdn3d's less ours (dB)");
        if (ourPsnr && peerPsnr)
            bench::judgeAtMost(goal, *peerPsnr - *ourPsnr, 0.0, QStringLiteral("dB"));
        else
            bench::recordGoal(goal, QStringLiteral("no PSNR"), bench::Verdict::notMeasured);
    }
}
BENCHMARK(Denoise_Hqdn3d10s1080p)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// PSNR of a movie's planes against the clean card, both in the card's matrix (a
// movie in another is converted by its own, `movieMatrix`).
struct PlanePsnr {
    double y = 0, u = 0, v = 0, all = 0;
    double chroma() const { return (u + v) / 2; }
};

std::optional<PlanePsnr> planePsnr(const QString& movie, const char* movieMatrix, const char* cardMatrix)
{
    const auto sws = [](const char* m) {
        return QString::fromLatin1(m) == QLatin1String("bt709") ? QStringLiteral("bt709") : QStringLiteral("bt601");
    };
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 {"-nostdin", "-v", "info", "-i", movie, "-f", "lavfi", "-i", cleanCardIn(cardMatrix), "-lavfi",
                  QStringLiteral("[0:v]scale=in_color_matrix=%1:out_color_matrix=%2:in_range=tv:out_range=tv,"
                                 "format=yuv420p[a];[a][1:v]psnr")
                      .arg(sws(movieMatrix), sws(cardMatrix)),
                  "-f", "null", "-"});
    if (!ffmpeg.waitForFinished(-1) || ffmpeg.exitCode() != 0)
        return std::nullopt;
    const auto match = QRegularExpression(QStringLiteral("PSNR y:([0-9.]+) u:([0-9.]+) v:([0-9.]+) average:([0-9.]+)"))
                           .match(QString::fromUtf8(ffmpeg.readAllStandardError()));
    if (!match.hasMatch())
        return std::nullopt;
    return PlanePsnr{match.captured(1).toDouble(), match.captured(2).toDouble(), match.captured(3).toDouble(),
                     match.captured(4).toDouble()};
}

// The camera card exported through our denoiser against ffmpeg's hqdn3d with the
// same encoder: CPU judged against hqdn3d's, the pictures (all planes, and the
// chroma alone) against the clean card. Our export writes BT.709; a BT.601 card's
// movies are measured in BT.601, each converted by its own matrix.
void DenoiseQuality(benchmark::State& state, CameraCard card)
{
    QTemporaryDir dir;
    const QString clip = noisyCameraClip(card);
    if (clip.isEmpty() || !dir.isValid()) {
        state.SkipWithError("cannot make the clip");
        return;
    }
    const qint64 frames = seconds() * 30;
    const QString caseName = QStringLiteral("DenoiseQuality %1 CRF %2 %3")
                                 .arg(QString::fromLatin1(card.matrix))
                                 .arg(card.crf)
                                 .arg(QString::fromLatin1(card.preset));
    for (auto _ : state) {
        const QString loadBefore = bench::loadAverage();
        bench::Tool ours{QStringLiteral("oryn"), {}}, peer{QStringLiteral("ffmpeg hqdn3d"), {}};
        // The floor: the noisy clip decoded and encoded alike with no filter, once.
        bench::Tool transcode{QStringLiteral("ffmpeg without a filter"), {}};
        std::optional<PlanePsnr> ourPsnr, peerPsnr;
        const std::vector<bench::Goal> goals{{peer.name, QStringLiteral("cpu"), 1.0}};
        for (int round = 0; !bench::roundsSettled(round, bench::rounds(3), {&ours, &peer}, goals); ++round) {
            const QString ourOut = dir.filePath(QStringLiteral("oryn.mp4"));
            bench::Run run = bench::measureInProcess([&] {
                const auto result = bench::runExport(request(clip, ourOut));
                if (!result)
                    std::printf("oryn export failed: %s\n", qPrintable(result.error().description()));
                return bool(result);
            });
            if (round == 0 && run.ok && !bench::smoke())
                ourPsnr = planePsnr(ourOut, "bt709", card.matrix);
            if (!bench::peers()) {
                ours.runs.push_back(bench::checkedMovie(std::move(run), ourOut, frames, seconds(), 2));
                continue;
            }
            const QString peerOut = dir.filePath(QStringLiteral("peer.mp4"));
            bench::Run theirs =
                bench::measureProcess(QStringLiteral("ffmpeg"),
                                      QStringList{"-nostdin", "-v", "error", "-y", "-i", clip, "-vf", "hqdn3d"}
                                          + encoder() + QStringList{peerOut});
            if (round == 0 && theirs.ok && !bench::smoke())
                peerPsnr = planePsnr(peerOut, card.matrix, card.matrix);
            bench::checkSameWork(run, ourOut, theirs, peerOut);
            ours.runs.push_back(bench::checkedMovie(std::move(run), ourOut, frames, seconds(), 2));
            peer.runs.push_back(bench::checkedMovie(std::move(theirs), peerOut, frames, seconds(), 2));
            if (round == 0)
                transcode.runs.push_back(
                    bench::measureProcess(QStringLiteral("ffmpeg"),
                                          QStringList{"-nostdin", "-v", "error", "-y", "-i", clip} + encoder()
                                              + QStringList{dir.filePath(QStringLiteral("plain.mp4"))}));
        }
        if (!ours.allOk()) {
            state.SkipWithError(qPrintable(ours.firstFailure()));
        } else {
            state.SetIterationTime(ours.medianWall());
            state.counters["oryn_cpu_s"] = ours.medianCpu();
        }
        const auto dB = [](const std::optional<PlanePsnr>& v) {
            return v ? QStringLiteral("%1 dB (Y %2, U %3, V %4; chroma %5)")
                           .arg(v->all, 0, 'f', 2)
                           .arg(v->y, 0, 'f', 2)
                           .arg(v->u, 0, 'f', 2)
                           .arg(v->v, 0, 'f', 2)
                           .arg(v->chroma(), 0, 'f', 2)
                     : QStringLiteral("not measured");
        };
        bench::printComparison(
            QStringLiteral("%1: %2 s %3x%4 noisy camera card denoised and encoded")
                .arg(caseName)
                .arg(seconds())
                .arg(frameSize().width())
                .arg(frameSize().height()),
            ours, {peer}, goals, loadBefore,
            QStringLiteral("PSNR against the clean card: oryn %1, hqdn3d %2; decoded and encoded alike with no "
                           "filter (the floor; the noise left costs the encoder most): %3 s of CPU")
                .arg(dB(ourPsnr), dB(peerPsnr))
                .arg(transcode.allOk() && !transcode.runs.empty() ? transcode.medianCpu() : 0.0, 0, 'f', 2));
        const QString goal = caseName + QStringLiteral(" PSNR, hqdn3d's less ours (dB)");
        const QString chromaGoal = caseName + QStringLiteral(" chroma PSNR, hqdn3d's less ours (dB)");
        if (ourPsnr && peerPsnr) {
            bench::judgeAtMost(goal, peerPsnr->all - ourPsnr->all, 0.0, QStringLiteral("dB"));
            bench::judgeAtMost(chromaGoal, peerPsnr->chroma() - ourPsnr->chroma(), 0.0, QStringLiteral("dB"));
        } else {
            bench::recordGoal(goal, QStringLiteral("no PSNR"), bench::Verdict::notMeasured);
            bench::recordGoal(chromaGoal, QStringLiteral("no PSNR"), bench::Verdict::notMeasured);
        }
    }
}
BENCHMARK_CAPTURE(DenoiseQuality, Bt709Crf20Veryfast, CameraCard{"bt709", 20, "veryfast"})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(DenoiseQuality, Bt601Crf18Medium, CameraCard{"smpte170m", 18, "medium"})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

} // namespace denoiseExport
} // namespace
