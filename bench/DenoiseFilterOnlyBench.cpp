// The denoiser alone, without the encoder, which spends most of either export's
// time, against ffmpeg's hqdn3d on the camera cards.

#include "BenchHarness.h"
#include "BenchRunner.h"
#include "DenoiseCards.h"
#include "HeadlineSet.h"

#include "Core/Engine/Picture/RenderGraphRenderer.h"

#include <QByteArray>
#include <QImage>
#include <QProcess>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <optional>

// Its own namespace: the benchmark files are compiled in batches, where another
// file's helpers would clash.
namespace {
namespace denoiseAlone {

namespace bench = oryn::bench;
using bench::denoiseCards::CameraCard;
using bench::denoiseCards::cleanCardIn;
using bench::denoiseCards::frameSize;
using bench::denoiseCards::noisyCameraClip;
using bench::denoiseCards::Programme;
using bench::denoiseCards::seconds;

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

// A movie's PSNR against the clean card: over the colour bytes of its BGRA
// frames, and over the video-range Y'CbCr (4:4:4) the card's matrix makes of
// them, luma and the chroma planes together.
struct Psnr {
    double rgb = 0, luma = 0, chroma = 0;
};

// Squared differences of BGRA frames against the clean card's, summed over a
// movie, in RGB and in the Y'CbCr of the matrix with luma weights `kr`, `kb`.
class SquaredError {
public:
    SquaredError(double kr, double kb)
        : m_kr(kr)
        , m_kb(kb)
    {
    }

    void add(const uchar* a, const uchar* b, qsizetype bytes)
    {
        for (qsizetype i = 0; i + 3 < bytes; i += 4) {
            const std::array<double, 3> p = ycc(a + i), q = ycc(b + i);
            for (int c = 0; c < 3; ++c) {
                const double d = double(a[i + c]) - double(b[i + c]);
                m_rgb += d * d;
                m_planes[std::size_t(c)] +=
                    (p[std::size_t(c)] - q[std::size_t(c)]) * (p[std::size_t(c)] - q[std::size_t(c)]);
            }
        }
        m_pixels += bytes / 4;
    }
    Psnr psnr() const
    {
        const auto dB = [&](double sum, double samples) {
            return 10 * std::log10(255.0 * 255.0 * samples / std::max(sum, 1e-9));
        };
        const double n = double(m_pixels);
        return {dB(m_rgb, 3 * n), dB(m_planes[0], n), dB(m_planes[1] + m_planes[2], 2 * n)};
    }

private:
    // Y', Cb, Cr in video-range levels of a BGRA pixel.
    std::array<double, 3> ycc(const uchar* bgra) const
    {
        const double r = bgra[2], g = bgra[1], b = bgra[0];
        const double y = m_kr * r + (1 - m_kr - m_kb) * g + m_kb * b;
        return {16 + y * 219 / 255, 128 + (b - y) / (2 * (1 - m_kb)) * 224 / 255,
                128 + (r - y) / (2 * (1 - m_kr)) * 224 / 255};
    }

    double m_kr, m_kb;
    double m_rgb = 0;
    std::array<double, 3> m_planes{};
    qint64 m_pixels = 0;
};

// Each side's pictures against the clean card over every frame, with the noisy
// clip's own for the floor; or why the two do not do the same work.
struct Fidelity {
    QString failure;
    Psnr ours, peer, noisy;
};

Fidelity fidelityOf(const QString& clip, const CameraCard& card, qint64 frames)
{
    const QString conversion = conversionOf(card.matrix);
    PipedFrames clean({"-f", "lavfi", "-i", cleanCardIn(card.matrix), "-vf", conversion});
    PipedFrames peer({"-i", clip, "-vf", QStringLiteral("hqdn3d,") + conversion});
    PipedFrames noisy({"-i", clip, "-vf", conversion});
    oryn::RenderGraphRenderer renderer(Programme(clip, true).pictures(), frameSize());
    const bool bt709 = QString::fromLatin1(card.matrix) == QLatin1String("bt709");
    const double kr = bt709 ? 0.2126 : 0.299, kb = bt709 ? 0.0722 : 0.114;
    SquaredError ours(kr, kb), theirs(kr, kb), floor(kr, kb);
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

QString psnrText(const Psnr& p)
{
    return QStringLiteral("%1 dB (Y' %2, chroma %3)")
        .arg(p.rgb, 0, 'f', 2)
        .arg(p.luma, 0, 'f', 2)
        .arg(p.chroma, 0, 'f', 2);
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
            notes = QStringLiteral("PSNR against the clean card over all %1 frames, in RGB (and in the card's "
                                   "Y'CbCr): oryn %2, hqdn3d %3, the noisy clip %4; decoding and conversion alone: "
                                   "oryn %5 s, ffmpeg %6 s of CPU; the filters beyond it: oryn %7 s, hqdn3d %8 s")
                        .arg(frames)
                        .arg(psnrText(fidelity->ours), psnrText(fidelity->peer), psnrText(fidelity->noisy))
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
            bench::judgeAtMost(goal, fidelity->peer.rgb - fidelity->ours.rgb, 0.0, QStringLiteral("dB"));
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
[[maybe_unused]] const bool denoiseFilterOnlyIsHeadline =
    oryn::bench::headline({"Denoise_FilterOnlyHqdn3d10s1080p/Bt709Crf20Veryfast"});

} // namespace denoiseAlone
} // namespace
