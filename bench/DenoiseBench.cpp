// Video denoise in the export against ffmpeg's hqdn3d doing the same job with the
// same encoder: a clean test card with ffmpeg's temporal noise on it, kept nearly
// losslessly as the source. CPU time is the judged figure; the pictures are judged
// too: each export's PSNR against the clean card (before noise), and ours must be
// no worse than hqdn3d's. The denoiser runs at the amounts the clip analysis
// suggests for a noise floor this high, hqdn3d at its defaults.

#include "BenchHarness.h"
#include "BenchMedia.h"
#include "BenchRunner.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "ExportRounds.h"
#include "SameWork.h"

#include "Core/Engine/Picture/RenderGraphBuilder.h"
#include "Core/Engine/Picture/RenderGraphRenderer.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Models/Video/VideoDenoiseSettings.h"
#include "Export/TimelineExporter.h"

#include "../tests/support/MediaFixtures.h"

#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

namespace {

namespace bench = oryn::bench;
using oryn::test::MediaFixtures;

int seconds()
{
    return bench::pick(10, 1);
}

QSize frameSize()
{
    return bench::pick(QSize(1920, 1080), QSize(320, 180));
}

QString cleanCard()
{
    return QStringLiteral("testsrc2=size=%1x%2:rate=30:duration=%3")
        .arg(frameSize().width())
        .arg(frameSize().height())
        .arg(seconds());
}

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

oryn::Effect denoiseEffect()
{
    oryn::VideoDenoiseSettings s;
    s.enabled = true;
    s.lumaAmount = 0.8;
    s.chromaAmount = 0.96;
    oryn::Effect effect;
    effect.type = oryn::EffectTypeName::videoDenoise;
    effect.parameters = {{QStringLiteral("settingsJSON"), oryn::CodableValue(QString::fromUtf8(*s.toJson()))},
                         {QStringLiteral("lumaAmount"), oryn::CodableValue(s.lumaAmount)},
                         {QStringLiteral("chromaAmount"), oryn::CodableValue(s.chromaAmount)}};
    return effect;
}

// The noisy clip alone on a timeline, with the denoiser or without.
struct Programme {
    oryn::Timeline timeline;
    QHash<QString, oryn::MediaAsset> assets;

    Programme(const QString& clip, bool denoised)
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
        if (denoised)
            c.editDetails().effects = {denoiseEffect()};
        timeline.frameRate = 30;
        timeline.durationFrames = c.durationFrames;
        timeline.primaryStoryline = {c};
        assets = {{asset.id, asset}};
    }

    std::shared_ptr<const oryn::RenderGraph> pictures() const
    {
        oryn::RenderGraphBuilder::Request build;
        build.projectSize = frameSize();
        return std::make_shared<const oryn::RenderGraph>(oryn::RenderGraphBuilder::build(timeline, assets, build));
    }
};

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

// Cards as users' cameras and phones code them: testsrc2 (moving detail) drawn
// in RGB and put into video-range Y'CbCr by the camera's matrix, ffmpeg's temporal
// noise of strength 20 on it, x264 at an everyday quality and speed, tagged.
struct CameraCard {
    const char* matrix; ///< ffmpeg's name of the matrix, primaries and transfer
    int crf;
    const char* preset;
};

QString cleanCardIn(const char* matrix)
{
    return cleanCard()
        + QStringLiteral(",format=rgb24,scale=out_color_matrix=%1:out_range=tv,format=yuv420p")
              .arg(QString::fromLatin1(matrix) == QLatin1String("bt709") ? "bt709" : "bt601");
}

QString noisyCameraClip(const CameraCard& card)
{
    const QString name = QStringLiteral("denoise_camera_%1_crf%2_%3_%4x%5_%6s_v1.mp4")
                             .arg(QString::fromLatin1(card.matrix))
                             .arg(card.crf)
                             .arg(QString::fromLatin1(card.preset))
                             .arg(frameSize().width())
                             .arg(frameSize().height())
                             .arg(seconds());
    return bench::fixtures().make(name, [&](const QString& out) {
        return MediaFixtures::ffmpeg(
            QStringList{"-f", "lavfi", "-i", cleanCardIn(card.matrix) + QStringLiteral(",noise=alls=20:allf=t"), "-f",
                        "lavfi", "-i",
                        QStringLiteral("sine=frequency=440:sample_rate=48000:duration=%1").arg(seconds())}
            + bench::cameraCoding(QString::fromLatin1(card.matrix), card.crf, QString::fromLatin1(card.preset))
            + QStringList{"-c:a", "aac", "-ac", "2", "-shortest", out});
    });
}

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

// The filter without the encoder, which spends most of either export's time: every
// frame of a camera card decoded, denoised and converted to 8-bit RGB by the file's
// matrix, as our renderer draws it, and dropped; ffmpeg decoding the same file
// through hqdn3d and swscale's conversion to the same BGRA into nothing. Each side's
// decoding and conversion alone is printed beside it, from the first round: it
// judges nothing. Before the rounds, one unmeasured pass checks the work alike (as
// many frames of the same size and format from both) and measures each side's
// pictures against the clean card converted alike, over every frame.

// ffmpeg's conversion as our decoder makes it: swscale's bicubic converter from
// the file's matrix and video range to full-range 8-bit BGRA.
QString conversionOf(const char* matrix)
{
    return QStringLiteral("scale=in_color_matrix=%1:in_range=tv:out_range=pc:flags=bicubic,format=bgra")
        .arg(QString::fromLatin1(matrix) == QLatin1String("bt709") ? "bt709" : "bt601");
}

qsizetype frameBytes()
{
    return qsizetype(frameSize().width()) * frameSize().height() * 4;
}

// The frames an ffmpeg graph writes as raw BGRA, read one at a time as it writes
// them.
class PipedFrames {
public:
    explicit PipedFrames(const QStringList& inputAndFilter)
    {
        m_ffmpeg.start(QStringLiteral("ffmpeg"),
                       QStringList{"-nostdin", "-v", "error"} + inputAndFilter
                           + QStringList{"-an", "-f", "rawvideo", "-pix_fmt", "bgra", "-"});
    }
    ~PipedFrames()
    {
        m_ffmpeg.kill();
        m_ffmpeg.waitForFinished(-1);
    }
    PipedFrames(const PipedFrames&) = delete;
    PipedFrames& operator=(const PipedFrames&) = delete;

    /// The next frame, or empty at the end (or when ffmpeg failed).
    QByteArray next()
    {
        QByteArray frame;
        while (frame.size() < frameBytes()) {
            if (m_ffmpeg.bytesAvailable() == 0 && !m_ffmpeg.waitForReadyRead(-1))
                return {};
            frame += m_ffmpeg.read(frameBytes() - frame.size());
        }
        return frame;
    }

private:
    QProcess m_ffmpeg;
};

// Squared differences over the colour bytes of BGRA frames (the fourth byte,
// alpha or padding, left out), summed over a movie.
struct SquaredError {
    double sum = 0;
    qint64 samples = 0;

    void add(const uchar* a, const uchar* b, qsizetype bytes)
    {
        for (qsizetype i = 0; i + 3 < bytes; i += 4)
            for (int c = 0; c < 3; ++c) {
                const double d = double(a[i + c]) - double(b[i + c]);
                sum += d * d;
            }
        samples += bytes / 4 * 3;
    }
    double psnr() const { return 10 * std::log10(255.0 * 255.0 * double(samples) / std::max(sum, 1e-9)); }
};

// Each side's pictures against the clean card (RGB PSNR over every frame), with
// the noisy clip's own for the floor; or why the two do not do the same work.
struct Fidelity {
    QString failure;
    double ours = 0, peer = 0, noisy = 0;
};

Fidelity fidelityOf(const QString& clip, const CameraCard& card, qint64 frames)
{
    const QString conversion = conversionOf(card.matrix);
    PipedFrames clean({"-f", "lavfi", "-i", cleanCardIn(card.matrix), "-vf", conversion});
    PipedFrames peer({"-i", clip, "-vf", QStringLiteral("hqdn3d,") + conversion});
    PipedFrames noisy({"-i", clip, "-vf", conversion});
    oryn::RenderGraphRenderer renderer(Programme(clip, true).pictures(), frameSize());
    SquaredError ours, theirs, floor;
    Fidelity f;
    for (qint64 n = 0; n < frames; ++n) {
        QImage mine = renderer.renderFrame(n);
        if (!mine.isNull() && mine.format() != QImage::Format_RGB32 && mine.format() != QImage::Format_ARGB32)
            mine = mine.convertToFormat(QImage::Format_RGB32);
        const QByteArray reference = clean.next(), peerFrame = peer.next(), noisyFrame = noisy.next();
        if (mine.size() != frameSize() || reference.isEmpty() || peerFrame.isEmpty() || noisyFrame.isEmpty()) {
            f.failure = QStringLiteral("not the same work: frame %1 of %2 is missing or not %3x%4 BGRA on one side")
                            .arg(n)
                            .arg(frames)
                            .arg(frameSize().width())
                            .arg(frameSize().height());
            return f;
        }
        const auto bytes = [](const QByteArray& b) { return reinterpret_cast<const uchar*>(b.constData()); };
        for (int y = 0; y < mine.height(); ++y) {
            const qsizetype row = qsizetype(y) * mine.width() * 4, width = qsizetype(mine.width()) * 4;
            ours.add(mine.constScanLine(y), bytes(reference) + row, width);
        }
        theirs.add(bytes(peerFrame), bytes(reference), frameBytes());
        floor.add(bytes(noisyFrame), bytes(reference), frameBytes());
    }
    if (!peer.next().isEmpty())
        f.failure = QStringLiteral("not the same work: hqdn3d gave more than %1 frames").arg(frames);
    f.ours = ours.psnr();
    f.peer = theirs.psnr();
    f.noisy = floor.psnr();
    return f;
}

void Denoise_FilterOnlyHqdn3d10s1080p(benchmark::State& state, CameraCard card)
{
    const QString clip = noisyCameraClip(card);
    if (clip.isEmpty()) {
        state.SkipWithError("cannot make the clip");
        return;
    }
    const qint64 frames = seconds() * 30;
    const QString conversion = conversionOf(card.matrix);
    const auto draw = [&](bool denoised) {
        return bench::measureInProcess([&] {
            oryn::RenderGraphRenderer renderer(Programme(clip, denoised).pictures(), frameSize());
            for (qint64 n = 0; n < frames; ++n)
                if (renderer.renderFrame(n).isNull())
                    return false;
            return true;
        });
    };
    const auto decode = [&](const QString& filter) {
        return bench::measureProcess(
            QStringLiteral("ffmpeg"),
            QStringList{"-nostdin", "-v", "error", "-i", clip, "-vf", filter, "-an", "-f", "null", "-"});
    };
    const QString caseName = QStringLiteral("Denoise_FilterOnlyHqdn3d10s1080p %1 CRF %2 %3")
                                 .arg(QString::fromLatin1(card.matrix))
                                 .arg(card.crf)
                                 .arg(QString::fromLatin1(card.preset));
    for (auto _ : state) {
        const QString loadBefore = bench::loadAverage();
        // A smoke run judges no picture, so it measures none.
        const std::optional<Fidelity> fidelity =
            bench::peers() ? std::optional<Fidelity>(fidelityOf(clip, card, frames)) : std::nullopt;
        if (fidelity && !fidelity->failure.isEmpty()) {
            std::printf("%s: %s\n", qPrintable(caseName), qPrintable(fidelity->failure));
            state.SkipWithError(qPrintable(fidelity->failure));
            return;
        }
        bench::Tool ours{QStringLiteral("oryn"), {}}, peer{QStringLiteral("ffmpeg hqdn3d"), {}};
        bench::Tool ourDecode{QStringLiteral("oryn"), {}}, peerDecode{QStringLiteral("ffmpeg"), {}};
        const std::vector<bench::Goal> goals{{peer.name, QStringLiteral("cpu"), 1.0}};
        for (int round = 0; !bench::roundsSettled(round, bench::rounds(5), {&ours, &peer}, goals); ++round) {
            ours.runs.push_back(draw(true));
            if (round == 0)
                ourDecode.runs.push_back(draw(false));
            if (!bench::peers())
                continue;
            peer.runs.push_back(decode(QStringLiteral("hqdn3d,") + conversion));
            if (round == 0)
                peerDecode.runs.push_back(decode(conversion));
        }
        if (!ours.allOk()) {
            state.SkipWithError(qPrintable(ours.firstFailure()));
            continue;
        }
        state.SetIterationTime(ours.medianWall());
        state.counters["oryn_cpu_s"] = ours.medianCpu();
        QString notes;
        if (fidelity && peerDecode.allOk() && ourDecode.allOk())
            notes = QStringLiteral("RGB PSNR against the clean card over all %1 frames: oryn %2 dB, hqdn3d %3 dB "
                                   "(the noisy clip %4 dB); decoding and conversion alone: oryn %5 s, ffmpeg %6 s of "
                                   "CPU; the filters beyond it: oryn %7 s, hqdn3d %8 s")
                        .arg(frames)
                        .arg(fidelity->ours, 0, 'f', 2)
                        .arg(fidelity->peer, 0, 'f', 2)
                        .arg(fidelity->noisy, 0, 'f', 2)
                        .arg(ourDecode.medianCpu(), 0, 'f', 2)
                        .arg(peerDecode.medianCpu(), 0, 'f', 2)
                        .arg(ours.medianCpu() - ourDecode.medianCpu(), 0, 'f', 2)
                        .arg(peer.allOk() ? peer.medianCpu() - peerDecode.medianCpu() : 0.0, 0, 'f', 2);
        bench::printComparison(QStringLiteral("%1: %2 s %3x%4 noisy camera card decoded, denoised and converted to "
                                              "RGB, no encoder")
                                   .arg(caseName)
                                   .arg(seconds())
                                   .arg(frameSize().width())
                                   .arg(frameSize().height()),
                               ours, {peer}, goals, loadBefore, notes);
        const QString goal = caseName + QStringLiteral(" PSNR, hqdn3d's less ours (dB)");
        if (fidelity)
            bench::judgeAtMost(goal, fidelity->peer - fidelity->ours, 0.0, QStringLiteral("dB"));
        else
            bench::recordGoal(goal, QStringLiteral("no PSNR"), bench::Verdict::notMeasured);
    }
}
BENCHMARK_CAPTURE(Denoise_FilterOnlyHqdn3d10s1080p, Bt709Crf20Veryfast, CameraCard{"bt709", 20, "veryfast"})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(Denoise_FilterOnlyHqdn3d10s1080p, Bt601Crf18Medium, CameraCard{"smpte170m", 18, "medium"})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);
// Decoding is most of either side's CPU here and is what other work on the
// machine disturbs most, while the ratio is judged within a few percent of 1.
[[maybe_unused]] const bool filterOnlyRunsAlone = oryn::bench::runAlone({"Denoise_FilterOnlyHqdn3d10s1080p"});

} // namespace
