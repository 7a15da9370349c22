// Each compositor filter that ffmpeg also has, measured alone: no encoder on
// either side. Both decode the same camera-like source (moving detail with grain,
// x264 at an everyday quality, tagged BT.709 or BT.601), convert it to 8-bit RGB by
// the file's matrix as our decoder does, run the filter and drop the frames: ours
// through the render graph (the frame drawn and discarded), ffmpeg through its
// filter into `-f null`. Before any ratio the pair is checked for the same work:
// the same frames of the same size and pixel format from both, and the colour
// conversion alone alike (ours without the filter against ffmpeg's conversion
// without it). The PSNR of our pictures against the peer's is printed beside the
// CPU ratio. A peer that cannot run fails the case.

#include "BenchHarness.h"
#include "BenchMedia.h"
#include "HeadlineSet.h"

#include "Core/Engine/Picture/LutLocator.h"
#include "Core/Engine/Picture/RenderGraphBuilder.h"
#include "Core/Engine/Picture/RenderGraphRenderer.h"
#include "Core/Models/Color/ColorLUT.h"
#include "Core/Models/Effects/KeyerParams.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/AdvancedColorState.h"

#include "../tests/support/MediaFixtures.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>

// Its own namespace: the benchmark files are compiled in batches, where another
// file's helpers (seconds(), frameSize()) would clash.
namespace {
namespace filterOnly {

namespace bench = oryn::bench;
using oryn::test::MediaFixtures;

constexpr int kRate = 30;

int seconds()
{
    return bench::pick(4, 1);
}

QSize frameSize()
{
    return bench::pick(QSize(1920, 1080), QSize(320, 180));
}

qint64 frames()
{
    return qint64(seconds()) * kRate;
}

// The frames both sides write out for the same-work check and the PSNR.
qint64 comparedFrames()
{
    return bench::pick(30, 5);
}

// A source as cameras code it: ffmpeg's name of the matrix (primaries and transfer
// alike), the x264 quality and speed.
struct Coding {
    const char* matrix;
    int crf;
    const char* preset;
};

QString swsMatrix(const char* matrix)
{
    return QString::fromLatin1(matrix) == QLatin1String("bt709") ? QStringLiteral("bt709") : QStringLiteral("bt601");
}

enum class Scene {
    card, ///< testsrc2's moving detail
    turnedCard, ///< the card mirrored with its hues turned, to lay over the card
    greenScreen, ///< the card at half size on a green screen
};

// The scene drawn in RGB, with grain that changes every frame, put into
// video-range Y'CbCr by the matrix, coded by x264 and tagged.
QString sourceClip(Scene scene, const Coding& coding)
{
    const QSize size = frameSize();
    static const char* const kNames[] = {"card", "turned", "green"};
    const QString name = QStringLiteral("filter_only_%1_%2_crf%3_%4_%5x%6_%7s_v1.mp4")
                             .arg(QString::fromLatin1(kNames[int(scene)]), QString::fromLatin1(coding.matrix))
                             .arg(coding.crf)
                             .arg(QString::fromLatin1(coding.preset))
                             .arg(size.width())
                             .arg(size.height())
                             .arg(seconds());
    return bench::fixtures().make(name, [&](const QString& out) {
        const QString card = QStringLiteral("testsrc2=size=%1x%2:rate=%3:duration=%4");
        QString graph;
        switch (scene) {
        case Scene::card: graph = card.arg(size.width()).arg(size.height()).arg(kRate).arg(seconds()); break;
        case Scene::turnedCard:
            graph = card.arg(size.width()).arg(size.height()).arg(kRate).arg(seconds())
                + QStringLiteral(",hflip,hue=h=120");
            break;
        case Scene::greenScreen:
            graph = QStringLiteral("color=c=0x14B43C:size=%1x%2:rate=%3:duration=%4[g];")
                        .arg(size.width())
                        .arg(size.height())
                        .arg(kRate)
                        .arg(seconds())
                + card.arg(size.width() / 2).arg(size.height() / 2).arg(kRate).arg(seconds())
                + QStringLiteral("[t];[g][t]overlay=%1:%2").arg(size.width() / 4).arg(size.height() / 4);
            break;
        }
        graph += QStringLiteral(",format=rgb24,noise=alls=8:allf=t,scale=out_color_matrix=%1:out_range=tv,"
                                "format=yuv420p")
                     .arg(swsMatrix(coding.matrix));
        if (scene == Scene::greenScreen)
            graph += QStringLiteral("[out0]");
        return MediaFixtures::ffmpeg(
            QStringList{"-f", "lavfi", "-i", graph}
            + bench::cameraCoding(QString::fromLatin1(coding.matrix), coding.crf, QString::fromLatin1(coding.preset))
            + QStringList{"-an", out});
    });
}

// ffmpeg's conversion as our decoder makes it: swscale's bicubic converter from
// the file's matrix and video range to full-range 8-bit BGRA.
QString conversion(const Coding& coding)
{
    return QStringLiteral("scale=in_color_matrix=%1:in_range=tv:out_range=pc:flags=bicubic,format=bgra")
        .arg(swsMatrix(coding.matrix));
}

// One filter of a pair: what our clips carry, and ffmpeg's graph for the same.
struct Pair {
    const char* peer; ///< the peer's name in the figures
    QList<Scene> layers; ///< bottom first
    /// Dresses the clip of layer `lane` (of `files`) with the filter; false when it cannot.
    std::function<bool(oryn::Clip& clip, int lane)> dress;
    /// ffmpeg's graph from its inputs [0:v]… to the output label [v], in BGRA.
    std::function<QString(const Coding& coding)> graph;
    const char* notes = "";
};

// The layers of a pair on a timeline, each clip the whole programme long.
std::optional<bench::BenchTimeline> programme(const Pair& pair, const QStringList& files, bool filtered)
{
    bench::BenchTimeline p;
    p.timeline.frameRate = kRate;
    p.timeline.durationFrames = frames();
    for (int lane = 0; lane < int(files.size()); ++lane) {
        oryn::MediaAsset asset;
        asset.id = QStringLiteral("a%1").arg(lane);
        asset.filePath = files[lane];
        asset.frameRate = kRate;
        asset.width = frameSize().width();
        asset.height = frameSize().height();
        asset.durationFrames = frames();
        p.assets.insert(asset.id, asset);
        oryn::Clip clip;
        clip.id = QStringLiteral("c%1").arg(lane);
        clip.assetId = asset.id;
        clip.type = oryn::NLEClipType::video;
        clip.durationFrames = frames();
        clip.sourceOutFrame = frames();
        clip.layerIndex = lane;
        if (filtered && !pair.dress(clip, lane))
            return std::nullopt;
        if (lane == 0)
            p.timeline.primaryStoryline.append(clip);
        else
            p.timeline.connectedClips.append(clip);
    }
    return p;
}

std::shared_ptr<const oryn::RenderGraph> picturesOf(const bench::BenchTimeline& p)
{
    oryn::RenderGraphBuilder::Request build;
    build.projectSize = frameSize();
    return std::make_shared<const oryn::RenderGraph>(oryn::RenderGraphBuilder::build(p.timeline, p.assets, build));
}

// Our first `count` frames of the programme as BGRA bytes (the bytes of a 32-bit
// RGB image on this machine), as ffmpeg writes `-pix_fmt bgra`; empty when a
// frame does not draw.
QByteArray ourFrames(const bench::BenchTimeline& p, qint64 count)
{
    oryn::RenderGraphRenderer renderer(picturesOf(p), frameSize());
    QByteArray bytes;
    for (qint64 n = 0; n < count; ++n) {
        QImage frame = renderer.renderFrame(n);
        if (frame.isNull() || frame.size() != frameSize())
            return {};
        if (frame.format() != QImage::Format_RGB32 && frame.format() != QImage::Format_ARGB32)
            frame = frame.convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < frame.height(); ++y)
            bytes.append(reinterpret_cast<const char*>(frame.constScanLine(y)), qsizetype(frame.width()) * 4);
    }
    return bytes;
}

QStringList peerInputs(const QStringList& files)
{
    QStringList arguments{"-nostdin", "-v", "error"};
    for (const QString& file : files)
        arguments << "-i" << file;
    return arguments;
}

// ffmpeg's first `count` frames of `graph` as BGRA bytes; empty when it fails.
QByteArray peerFrames(const QStringList& files, const QString& graph, qint64 count, const QString& folder)
{
    const QString raw = folder + QStringLiteral("/peer.bgra");
    const bench::Run run =
        bench::measureProcess(QStringLiteral("ffmpeg"),
                              peerInputs(files)
                                  + QStringList{"-y", "-filter_complex", graph, "-map", "[v]", "-frames:v",
                                                QString::number(count), "-f", "rawvideo", "-pix_fmt", "bgra", raw});
    QFile file(raw);
    if (!run.ok || !file.open(QIODevice::ReadOnly)) {
        std::printf("   the peer's frames: %s\n", qPrintable(run.failure));
        return {};
    }
    const QByteArray bytes = file.readAll();
    file.remove();
    return bytes;
}

// PSNR over the colour bytes of two BGRA buffers of the same size (the fourth
// byte of each pixel, alpha or padding, is left out); infinite when equal.
double psnrOf(const QByteArray& a, const QByteArray& b)
{
    double squares = 0;
    qint64 samples = 0;
    for (qsizetype i = 0; i + 3 < a.size(); i += 4)
        for (int c = 0; c < 3; ++c) {
            const double d = double(quint8(a[i + c])) - double(quint8(b[i + c]));
            squares += d * d;
            ++samples;
        }
    return squares <= 0 ? INFINITY : 10 * std::log10(255.0 * 255.0 * double(samples) / squares);
}

QString dB(double value)
{
    return std::isinf(value) ? QStringLiteral("identical") : QString::number(value, 'f', 2) + QStringLiteral(" dB");
}

// Without the filter, our pictures lie at least this close to ffmpeg's conversion:
// the same matrix, range and converter.
constexpr double kSameConversion = 40.0;

// What the pair's same-work check found: the PSNR of ours against the peer's with
// and without the filter, or why they do not do the same work.
struct Check {
    QString failure;
    double withFilter = 0, conversionAlone = 0;
};

Check checkSameWork(const Pair& pair, const QStringList& files, const Coding& coding, const QString& folder)
{
    const qint64 count = comparedFrames();
    const qint64 expected = count * frameSize().width() * frameSize().height() * 4;
    Check check;
    for (const QString& file : files)
        if (const auto wrong = bench::checkMovie(file, frames(), seconds()))
            return {QStringLiteral("the source: ") + *wrong};
    const auto plain = programme(pair, files.mid(0, 1), false);
    const auto filtered = programme(pair, files, true);
    if (!plain || !filtered)
        return {QStringLiteral("the filter cannot be set on our clip")};
    const QByteArray ours = ourFrames(*filtered, count), oursPlain = ourFrames(*plain, count);
    const QByteArray peer = peerFrames(files, pair.graph(coding), count, folder);
    const QByteArray peerPlain = peerFrames(
        files.mid(0, 1), QStringLiteral("[0:v]") + conversion(coding) + QStringLiteral("[v]"), count, folder);
    if (peer.isEmpty() || peerPlain.isEmpty())
        return {QStringLiteral("the peer did not run")};
    for (const QByteArray* bytes : {&ours, &oursPlain, &peer, &peerPlain})
        if (bytes->size() != expected)
            return {QStringLiteral("not the same work: %1 bytes where %2 frames of %3x%4 BGRA are %5")
                        .arg(bytes->size())
                        .arg(count)
                        .arg(frameSize().width())
                        .arg(frameSize().height())
                        .arg(expected)};
    check.withFilter = psnrOf(ours, peer);
    check.conversionAlone = psnrOf(oursPlain, peerPlain);
    if (check.conversionAlone < kSameConversion)
        check.failure = QStringLiteral("not the same colour conversion: ours without the filter lies %1 from ffmpeg's")
                            .arg(dB(check.conversionAlone));
    return check;
}

void compareFilter(benchmark::State& state, const Pair& pair, const Coding& coding, const QString& caseName)
{
    QTemporaryDir dir;
    QStringList files;
    for (const Scene scene : pair.layers)
        files << sourceClip(scene, coding);
    if (files.contains(QString()) || !dir.isValid()) {
        state.SkipWithError("cannot make the sources");
        return;
    }
    const auto filtered = programme(pair, files, true);
    if (!filtered) {
        state.SkipWithError("the filter cannot be set on our clip");
        return;
    }
    const std::shared_ptr<const oryn::RenderGraph> pictures = picturesOf(*filtered);
    const QStringList peerArguments =
        peerInputs(files) + QStringList{"-filter_complex", pair.graph(coding), "-map", "[v]", "-f", "null", "-"};
    for (auto _ : state) {
        const QString loadBefore = bench::loadAverage();
        Check check;
        if (bench::peers()) {
            check = checkSameWork(pair, files, coding, dir.path());
            if (!check.failure.isEmpty()) {
                std::printf("%s: %s\n", qPrintable(caseName), qPrintable(check.failure));
                state.SkipWithError(qPrintable(check.failure));
                return;
            }
        }
        bench::Tool ours{QStringLiteral("oryn"), {}}, peer{QString::fromLatin1(pair.peer), {}};
        const std::vector<bench::Goal> goals{{peer.name, QStringLiteral("cpu"), 1.0}};
        for (int round = 0; !bench::roundsSettled(round, bench::rounds(5), {&ours, &peer}, goals); ++round) {
            ours.runs.push_back(bench::measureInProcess([&] {
                oryn::RenderGraphRenderer renderer(pictures, frameSize());
                for (qint64 n = 0; n < frames(); ++n)
                    if (renderer.renderFrame(n).isNull())
                        return false;
                return true;
            }));
            if (bench::peers())
                peer.runs.push_back(bench::measureProcess(QStringLiteral("ffmpeg"), peerArguments));
        }
        if (!ours.allOk() || (bench::peers() && !peer.allOk())) {
            state.SkipWithError(qPrintable(!ours.allOk() ? ours.firstFailure() : peer.firstFailure()));
            bench::printComparison(caseName, ours, {peer}, goals, loadBefore);
            return;
        }
        state.SetIterationTime(ours.medianWall());
        state.counters["oryn_cpu_s"] = ours.medianCpu();
        QString notes = QString::fromLatin1(pair.notes);
        if (bench::peers())
            notes = QStringLiteral("same work as the peer: %1 frames of %2x%3 BGRA alike in size; PSNR of ours "
                                   "against the peer's %4 (the conversion alone %5)%6%7")
                        .arg(comparedFrames())
                        .arg(frameSize().width())
                        .arg(frameSize().height())
                        .arg(dB(check.withFilter), dB(check.conversionAlone),
                             notes.isEmpty() ? QString() : QStringLiteral("; "), notes);
        bench::printComparison(caseName, ours, {peer}, goals, loadBefore, notes);
    }
}

// The pairs. The key colour is the green screen's (0x14B43C: hue 135°).
const Pair kKey{"ffmpeg colorkey",
                {Scene::greenScreen},
                [](oryn::Clip& clip, int) {
                    oryn::KeyerParams key;
                    key.keyHue = 135;
                    key.hueRange = 30;
                    key.softness = 0.05;
                    key.spillSuppression = 0;
                    clip.editDetails().effects = {key.toEffect()};
                    return true;
                },
                [](const Coding& coding) {
                    return QStringLiteral("[0:v]%1,colorkey=color=0x14B43C:similarity=0.2:blend=0.05[k];"
                                          "color=c=black:size=%2x%3:rate=%4,format=bgra[b];"
                                          "[b][k]overlay=format=rgb:shortest=1,format=bgra[v]")
                        .arg(conversion(coding))
                        .arg(frameSize().width())
                        .arg(frameSize().height())
                        .arg(kRate);
                },
                "both keyed layers laid over black; ours keys by hue, colorkey by RGB distance"};

const Pair kLut{"ffmpeg lut3d",
                {Scene::card},
                [](oryn::Clip& clip, int) {
                    oryn::AdvancedColorState colour;
                    for (const oryn::ColorLUT& lut : oryn::ColorLUT::builtIns())
                        if (lut.id == QLatin1String("lut_teal_org"))
                            colour.addLUT(lut);
                    return colour.lutStack.entries.size() == 1 && colour.writeInto(clip);
                },
                [](const Coding& coding) {
                    return QStringLiteral("[0:v]%1,lut3d=file=%2:interp=tetrahedral[v]")
                        .arg(conversion(coding),
                             oryn::LutLocator::fileFor(QStringLiteral("lut_teal_org")).value_or(QString()));
                },
                "the same .cube look, tetrahedral"};

const Pair kBlend{"ffmpeg blend",
                  {Scene::card, Scene::turnedCard},
                  [](oryn::Clip& clip, int lane) {
                      if (lane == 1)
                          clip.editDetails().transform.blendMode = QStringLiteral("Multiply");
                      return true;
                  },
                  [](const Coding& coding) {
                      // Converted as ours, then shuffled into the planes blend takes:
                      // swscale's own conversion into planar RGB rounds otherwise.
                      return QStringLiteral("[0:v]%1,format=gbrp[b];[1:v]%1,format=gbrp[t];"
                                            "[t][b]blend=all_mode=multiply,format=bgra[v]")
                          .arg(conversion(coding));
                  },
                  "the turned card multiplied over the card; ffmpeg blends in planar RGB, its pictures shuffled "
                  "there from BGRA and back"};

// At half size, centred, each frame pixel lies between four source pixels: the
// mean of a 2x2 block, which is what swscale's area kernel takes there.
const Pair kScale{"ffmpeg scale",
                  {Scene::card},
                  [](oryn::Clip& clip, int) {
                      clip.editDetails().transform.scale = 0.5;
                      return true;
                  },
                  [](const Coding& coding) {
                      const QSize size = frameSize();
                      return QStringLiteral("[0:v]%1,scale=%2:%3:flags=area,pad=%4:%5:%6:%7:color=black,format=bgra[v]")
                          .arg(conversion(coding))
                          .arg(size.width() / 2)
                          .arg(size.height() / 2)
                          .arg(size.width())
                          .arg(size.height())
                          .arg(size.width() / 4)
                          .arg(size.height() / 4);
                  },
                  "the picture at half size, centred over black; ffmpeg's area kernel"};

constexpr Coding kBt709{"bt709", 20, "veryfast"};
constexpr Coding kBt601{"smpte170m", 23, "medium"};

void FilterOnly(benchmark::State& state, const Pair* pair, Coding coding, const char* name)
{
    compareFilter(state, *pair, coding,
                  QStringLiteral("FilterOnly %1 %2 CRF %3: %4 s %5x%6 decoded, filtered and dropped, no encoder")
                      .arg(QString::fromLatin1(name), QString::fromLatin1(coding.matrix))
                      .arg(coding.crf)
                      .arg(seconds())
                      .arg(frameSize().width())
                      .arg(frameSize().height()));
}

#define ORYN_FILTER_ONLY(Name, pair)                                                                                   \
    BENCHMARK_CAPTURE(FilterOnly, Name##Bt709Crf20, &pair, kBt709, #Name)                                              \
        ->Iterations(1)                                                                                                \
        ->UseManualTime()                                                                                              \
        ->Unit(benchmark::kSecond);                                                                                    \
    BENCHMARK_CAPTURE(FilterOnly, Name##Bt601Crf23, &pair, kBt601, #Name)                                              \
        ->Iterations(1)                                                                                                \
        ->UseManualTime()                                                                                              \
        ->Unit(benchmark::kSecond)

ORYN_FILTER_ONLY(Key, kKey);
[[maybe_unused]] const bool colourKeyIsHeadline = oryn::bench::headline({"FilterOnly/KeyBt709Crf20"});
ORYN_FILTER_ONLY(Lut, kLut);
ORYN_FILTER_ONLY(Blend, kBlend);
ORYN_FILTER_ONLY(Scale, kScale);

} // namespace filterOnly
} // namespace
