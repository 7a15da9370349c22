// The "YouTube 4K" card of the Export sheet: a 2 s 3840×2160p60 programme with a
// tone written as the card says (HEVC Main at 35 Mbit/s, peaks to 52.5, x265's
// own preset; AAC 320 kbit/s at 48 kHz; Rec. 709 tags; MP4 with fast start; the
// sound brought to −14 LUFS), against the ffmpeg tool encoding the same file with
// the same settings and the same gain. A smoke run writes the card at 320×180 for
// a fifth of a second, to show the path still runs to its end. CPU and wall
// medians, ratios and the load average are printed as BenchHarness.h describes.
//
// CardBitRates_<card>: every card with a video bit rate writes 20 s of a busy
// programme (moving test pattern under heavy grain) at its own frame and rate, and
// the video and sound bit rates ffprobe reads from the file are judged against the
// card's, within ±10 %. The encoder runs at x264's and x265's "superfast" (the rate
// control does not change with the preset) to keep the run short. ProRes has no rate
// control, so its video rate is printed, not judged, and its card's sound is PCM,
// whose rate is the same over any length: ProRes cards write 2 s, which at 2160p60
// cost a tenth of 20 s (700 CPU-s) for the same figures. Each card is a family of its
// own: the figures are the files' rates, not times, so the cards' encodes (minutes
// each at 2160p60) run in workers beside each other rather than one after another.

#include "BenchHarness.h"
#include "BenchMedia.h"
#include "ExportRounds.h"

#include "Core/Engine/Audio/AudioMixdown.h"
#include "Core/Engine/Audio/TimelineSoundSnapshot.h"
#include "Core/Engine/Picture/RenderGraphBuilder.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Export/ExportDestination.h"
#include "Export/ExportDestinationEncoding.h"
#include "Export/TimelineExporter.h"

#include "../tests/support/MediaFixtures.h"

#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <atomic>

namespace {

namespace bench = oryn::bench;
using oryn::test::MediaFixtures;

constexpr int kCardFps = 60;

const oryn::ExportDestination& youTube4kCard()
{
    for (const oryn::ExportDestination& d : oryn::ExportDestination::all()) {
        if (d.id == QLatin1String("youtube4k"))
            return d;
    }
    return oryn::ExportDestination::all().first();
}

// A fixture movie from a lavfi picture and sound, `seconds` long: H.264 (ultrafast,
// at `crf`, plus `videoOptions`) with stereo AAC at 256 kbit/s.
QString lavfiMovie(const QString& name, const QString& picture, const QString& sound, double seconds, int crf,
                   const QStringList& videoOptions = {})
{
    return bench::fixtures().make(name, [=](const QString& out) {
        const QString length = QString::number(seconds);
        QStringList arguments{
            "-f",       "lavfi",  "-i",   picture,   "-f",      "lavfi",     "-i",   sound,
            "-ac",      "2",      "-c:v", "libx264", "-preset", "ultrafast", "-crf", QString::number(crf),
            "-pix_fmt", "yuv420p"};
        arguments << videoOptions << QStringList{"-c:a", "aac", "-b:a", "256k", "-t", length, out};
        return MediaFixtures::ffmpeg(arguments);
    });
}

// testsrc2 at the card's size and rate with a 997 Hz tone at −24 dBFS on both sides.
QString fourKCardSource(QSize size, double seconds)
{
    const QString length = QString::number(seconds);
    return lavfiMovie(
        QStringLiteral("card_src_%1x%2p60_%3s_v1.mp4").arg(size.width()).arg(size.height()).arg(seconds),
        QStringLiteral("testsrc2=size=%1x%2:rate=60:duration=%3").arg(size.width()).arg(size.height()).arg(length),
        "sine=frequency=997:sample_rate=48000:duration=" + length + ",volume=-6dB", seconds, 18, {"-g", "120"});
}

// A timeline of one clip playing all of `source` (`frames` at `fps`, sound included).
struct OneClipProgramme {
    oryn::MediaAsset asset;
    oryn::Timeline timeline;
};

OneClipProgramme oneClipProgramme(const QString& source, double fps, qint64 frames, QSize size)
{
    OneClipProgramme p;
    p.asset.id = p.asset.name = QStringLiteral("src");
    p.asset.filePath = source;
    p.asset.frameRate = fps;
    p.asset.durationFrames = frames;
    p.asset.width = size.width();
    p.asset.height = size.height();
    p.asset.hasAudio = true;
    oryn::Clip clip;
    clip.id = QStringLiteral("c");
    clip.assetId = p.asset.id;
    clip.durationFrames = frames;
    clip.sourceOutFrame = frames;
    p.timeline.frameRate = fps;
    p.timeline.primaryStoryline = {clip};
    p.timeline.durationFrames = frames;
    return p;
}

// The programme's pictures as the Export sheet builds them: the render graph at
// the programme's size.
std::shared_ptr<const oryn::RenderGraph> picturesOf(const oryn::Timeline& timeline,
                                                    const QHash<QString, oryn::MediaAsset>& assets, QSize size)
{
    oryn::RenderGraphBuilder::Request build;
    build.projectSize = size;
    return std::make_shared<const oryn::RenderGraph>(oryn::RenderGraphBuilder::build(timeline, assets, build));
}

void CardExport4kYouTube(benchmark::State& state)
{
    const oryn::ExportDestination& card = youTube4kCard();
    const QSize frame = oryn::ExportDestinationEncoding::frameSize(card);
    const QSize size = bench::pick(frame, QSize(320, 180));
    const double seconds = bench::pick(2.0, 0.2);
    const QString source = fourKCardSource(size, seconds);
    QTemporaryDir dir;
    if (source.isEmpty() || !dir.isValid()) {
        state.SkipWithError("cannot make the card's source");
        return;
    }
    const auto [asset, timeline] = oneClipProgramme(source, kCardFps, qint64(std::llround(seconds * kCardFps)), size);
    const QHash<QString, oryn::MediaAsset> assets{{asset.id, asset}};
    auto sound = std::make_shared<oryn::TimelineSoundSnapshot>();
    sound->timeline = timeline;
    sound->assetPaths.insert(asset.id, asset.filePath);

    const QString ourOut = dir.path() + QStringLiteral("/oryn.mp4");
    const QString peerOut = dir.path() + QStringLiteral("/ffmpeg.mp4");
    // As the Export sheet writes the card: the render graph at the programme's size
    // and the timeline mix, set to the card's encoding.
    const auto request = [&] {
        oryn::TimelineExportRequest r;
        r.pictures = picturesOf(timeline, assets, size);
        r.sound = sound;
        r.outputPath = ourOut;
        oryn::ExportDestinationEncoding::apply(r, card, size, oryn::MediaTime(1, kCardFps));
        // A smoke run keeps the card's settings but not its frame.
        r.renderSizeOverride = size;
        r.movieFrameSize.reset();
        return r;
    };

    // The peer hears the gain our export finds (measured here, outside the timing).
    oryn::AudioMixdownRequest measuring;
    measuring.timeline = timeline;
    measuring.assetPaths = sound->assetPaths;
    measuring.lengthSamples = std::llround(seconds * 48000);
    const std::atomic<bool> notCancelled{false};
    const auto measured = oryn::AudioMixdown::measureFullMix(measuring, notCancelled);
    if (!measured) {
        state.SkipWithError(qPrintable(measured.error().message));
        return;
    }
    const double gain = oryn::AudioMixdown::normalisingGainDB(*measured, card.loudnessTarget, sound->post);
    const oryn::AdvancedExportConfig config = oryn::ExportDestinationEncoding::config(card);
    const QString rate = QString::number(qint64(std::llround(config.videoBitrateMbps * 1e6)));
    const QString peak = QString::number(qint64(std::llround(config.maxBitrateMbps * 1e6)));
    const QString buffer = QString::number(qint64(std::llround(config.maxBitrateMbps * 2e6)));
    const QStringList peer{"-nostdin",
                           "-v",
                           "error",
                           "-y",
                           "-i",
                           source,
                           "-c:v",
                           "libx265",
                           "-preset",
                           "medium",
                           "-b:v",
                           rate,
                           "-maxrate",
                           peak,
                           "-bufsize",
                           buffer,
                           "-x265-params",
                           "log-level=error",
                           "-profile:v",
                           "main",
                           "-pix_fmt",
                           "yuv420p",
                           "-tag:v",
                           "hvc1",
                           "-colorspace",
                           "bt709",
                           "-color_primaries",
                           "bt709",
                           "-color_trc",
                           "bt709",
                           "-af",
                           QStringLiteral("volume=%1dB").arg(gain, 0, 'f', 3),
                           "-c:a",
                           "aac",
                           "-b:a",
                           QStringLiteral("%1k").arg(config.audioBitrate),
                           "-ar",
                           "48000",
                           "-ac",
                           "2",
                           "-movflags",
                           "+faststart",
                           peerOut};
    const qint64 frames = qint64(std::llround(seconds * kCardFps));
    const std::vector<bench::Goal> goals{{QStringLiteral("ffmpeg"), QStringLiteral("cpu"), 1.05}};
    for (auto _ : state) {
        const QString loadBefore = bench::loadAverage();
        auto [ours, ffmpeg] = bench::exportRounds(request, ourOut, peer, peerOut, frames, seconds, goals);
        if (!ours.allOk()) {
            state.SkipWithError(qPrintable(ours.firstFailure()));
            return;
        }
        state.SetIterationTime(ours.medianWall());
        state.counters["oryn_cpu_s"] = ours.medianCpu();
        bench::printComparison(
            QStringLiteral("YouTube 4K card, %1 s of %2x%3p60").arg(seconds).arg(size.width()).arg(size.height()), ours,
            {ffmpeg}, goals, loadBefore,
            QStringLiteral("x265 medium, HEVC Main at %1/%2 Mbit/s, AAC %3 kbit/s, the sound %4 dB to %5 LUFS")
                .arg(config.videoBitrateMbps)
                .arg(config.maxBitrateMbps)
                .arg(config.audioBitrate)
                .arg(gain, 0, 'f', 1)
                .arg(card.loudnessTarget));
    }
}
BENCHMARK(CardExport4kYouTube)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// A busy source: testsrc2 under moving grain, at 960×540 and the card's rate (the
// render graph scales it to the card's frame), with pink noise for sound, each side
// its own: two sides alike are coded as one by AAC's mid/side stereo, which then
// spends well under a 320 kbit/s card's rate (ffmpeg's own encoder, given such a
// source, writes 242 kbit/s) and the judged rate says nothing of the export.
QString busySource(double fps, double seconds)
{
    const QString length = QString::number(seconds);
    const QString side =
        QStringLiteral("anoisesrc=color=pink:sample_rate=48000:amplitude=0.3:seed=%1:duration=") + length;
    return lavfiMovie(
        QStringLiteral("card_busy_%1fps_%2s_v2.mp4").arg(fps).arg(seconds),
        QStringLiteral("testsrc2=size=960x540:rate=%1:duration=%2,noise=alls=60:allf=t").arg(fps).arg(length),
        side.arg(17) + "[left];" + side.arg(18) + "[right];[left][right]amerge=inputs=2[out0]", seconds, 20);
}

// The bit rate ffprobe gives the first stream of `kind` ("v" or "a"); 0 when none.
double probedBitRate(const QString& path, const char* kind)
{
    QProcess probe;
    probe.start(QStringLiteral("ffprobe"),
                {"-v", "error", "-select_streams", QStringLiteral("%1:0").arg(QLatin1String(kind)), "-show_entries",
                 "stream=bit_rate", "-of", "default=nw=1:nk=1", path});
    if (!probe.waitForFinished(600'000))
        return 0;
    return QString::fromLatin1(probe.readAllStandardOutput()).trimmed().toDouble();
}

bool isProRes(const oryn::ExportDestination& card)
{
    return card.codec.contains(QLatin1String("ProRes"), Qt::CaseInsensitive);
}

void CardBitRates(benchmark::State& state, const oryn::ExportDestination& card)
{
    const double seconds = bench::pick(isProRes(card) ? 2.0 : 20.0, 0.5);
    QTemporaryDir dir;
    if (!dir.isValid()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    for (auto _ : state) {
        if (oryn::ExportDestinationEncoding::unavailability(card))
            continue;
        const double fps = card.frameRate > 0 ? card.frameRate : 30.0;
        const QString source = busySource(fps, seconds);
        if (source.isEmpty()) {
            state.SkipWithError("cannot make the busy source");
            return;
        }
        const qint64 frames = qint64(std::llround(seconds * fps));
        const auto [asset, timeline] = oneClipProgramme(source, fps, frames, QSize(960, 540));
        const QHash<QString, oryn::MediaAsset> assets{{asset.id, asset}};
        auto sound = std::make_shared<oryn::TimelineSoundSnapshot>();
        sound->timeline = timeline;
        sound->addAsset(asset.id, asset);

        const QSize programme(1920, 1080);
        oryn::TimelineExportRequest r;
        r.pictures = picturesOf(timeline, assets, programme);
        r.sound = sound;
        r.outputPath = dir.filePath(card.id + QLatin1Char('.') + card.fileExtension);
        oryn::ExportDestinationEncoding::apply(r, card, programme, oryn::MediaTime(1, qint64(std::llround(fps))));
        r.encoderSpeedPreset = QStringLiteral("superfast");
        if (bench::smoke()) {
            r.renderSizeOverride = QSize(320, 180);
            r.movieFrameSize.reset();
        }
        const auto written = oryn::TimelineExporter::run(r);
        if (!written) {
            state.SkipWithError(qPrintable(card.name + QStringLiteral(": ") + written.error().description()));
            return;
        }
        const double video = probedBitRate(r.outputPath, "v");
        const double audio = probedBitRate(r.outputPath, "a");
        QFile::remove(r.outputPath);
        if (bench::smoke())
            continue; // the path runs to its end; a small file's rates say nothing

        const double videoOff = std::abs(video / (card.videoBitrateMbps * 1e6) - 1.0) * 100.0;
        const double audioOff = std::abs(audio / (double(card.audioBitrateKbps) * 1000.0) - 1.0) * 100.0;
        std::printf("  %s: video %.2f Mbit/s (card %.2f), sound %.0f kbit/s (card %lld)\n", qPrintable(card.name),
                    video / 1e6, card.videoBitrateMbps, audio / 1000.0, static_cast<long long>(card.audioBitrateKbps));
        // ProRes has no rate control: its quality is fixed and the card's figure
        // is the format's nominal rate, so only the rate-controlled codecs are judged.
        if (!isProRes(card))
            bench::judgeAtMost(
                QStringLiteral("%1 card video bit rate over %2 s, off the card's (%)").arg(card.name).arg(seconds),
                videoOff, 10.0, QStringLiteral("%"));
        if (card.audioBitrateKbps > 0)
            bench::judgeAtMost(
                QStringLiteral("%1 card sound bit rate over %2 s, off the card's (%)").arg(card.name).arg(seconds),
                audioOff, 10.0, QStringLiteral("%"));
    }
}

// One family per card with a video bit rate.
[[maybe_unused]] const bool cardBitRateFamilies = [] {
    for (const oryn::ExportDestination& card : oryn::ExportDestination::all()) {
        if (oryn::ExportDestinationEncoding::isAudioOnly(card) || !(card.videoBitrateMbps > 0))
            continue;
        benchmark::RegisterBenchmark(("CardBitRates_" + card.id.toStdString()).c_str(),
                                     [&card](benchmark::State& state) { CardBitRates(state, card); })
            ->Iterations(1)
            ->Unit(benchmark::kSecond);
    }
    return true;
}();

} // namespace
