/*
 * Turns an advanced export configuration into settings for the movie encoder. plan() first refuses
 * codecs without an encoder and pairs the container cannot hold, then fills in the settings,
 * bringing out-of-range values within limits and adding notices. The conversions and label helpers
 * feed that path, and pairRefusal() and outputSize() can also be called alone with the same rules.
 * chapters() is separate: it turns timeline markers into time ranges for the file. The code keeps
 * no state between calls.
 */
#include "Export/AdvancedExportEncoding.h"

#include "Core/Models/Timeline/Marker.h"
#include "Platform/Foundation/CountText.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace oryn::AdvancedExportEncoding {

namespace {

using Config = AdvancedExportConfig;
using Settings = MovieEncoderSettings;

constexpr double kMinVideoMbps = 0.1;
constexpr double kMaxVideoMbps = 500.0;
constexpr double kMinScale = 1.0 / 16.0;

QString containerLabel(Config::VideoContainer container)
{
    return rawValue(container).toUpper();
}

QString videoLabel(Config::VideoCodec codec)
{
    switch (codec) {
    case Config::VideoCodec::h264: return QStringLiteral("H.264");
    case Config::VideoCodec::h265: return QStringLiteral("H.265");
    case Config::VideoCodec::av1: return QStringLiteral("AV1");
    case Config::VideoCodec::vp9: return QStringLiteral("VP9");
    default: return rawValue(codec);
    }
}

QString audioLabel(Config::AudioCodec codec)
{
    switch (codec) {
    case Config::AudioCodec::aac: return QStringLiteral("AAC");
    case Config::AudioCodec::mp3: return QStringLiteral("MP3");
    case Config::AudioCodec::pcm: return QStringLiteral("PCM");
    case Config::AudioCodec::flac: return QStringLiteral("FLAC");
    case Config::AudioCodec::opus: return QStringLiteral("Opus");
    }
    return rawValue(codec);
}

// A rate in Mbit/s within the encoders' range; `fallback` for a value that is not a number.
double clampedMbps(double value, double fallback, const QString& what, QStringList& notices)
{
    // NaN and both infinities take the fallback. Finite values go to the nearer limit, so 800
    // becomes 500 and 0.01 becomes 0.1. Each correction adds one notice that names the rate by
    // `what`.
    if (!std::isfinite(value) || value < kMinVideoMbps || value > kMaxVideoMbps) {
        const double fixed = std::isfinite(value) ? std::clamp(value, kMinVideoMbps, kMaxVideoMbps) : fallback;
        notices << QStringLiteral("The %1 was outside %2–%3 Mbit/s and is %4 Mbit/s.")
                       .arg(what)
                       .arg(kMinVideoMbps)
                       .arg(kMaxVideoMbps)
                       .arg(fixed);
        return fixed;
    }
    return value;
}

// Profile names of each encoder and the pixel format they code.
void chooseProfile(const Config& config, Settings& s)
{
    // Only the name "High 10" asks for ten bits. It picks the H.264 and H.265 profile below and,
    // in the second switch, the pixel format for those two and for AV1 and VP9; the ProRes and
    // DNxHD choices ignore it.
    const bool tenBit = config.videoProfile == QLatin1String("High 10");
    switch (config.videoCodec) {
    case Config::VideoCodec::h264:
        s.profile = config.videoProfile == QLatin1String("Baseline") ? QStringLiteral("baseline")
            : config.videoProfile == QLatin1String("Main")           ? QStringLiteral("main")
            : tenBit                                                 ? QStringLiteral("high10")
                                                                     : QStringLiteral("high");
        break;
    case Config::VideoCodec::h265: s.profile = tenBit ? QStringLiteral("main10") : QStringLiteral("main"); break;
    case Config::VideoCodec::proresLT: s.profile = QStringLiteral("lt"); break;
    case Config::VideoCodec::prores422: s.profile = QStringLiteral("standard"); break;
    case Config::VideoCodec::proresHQ: s.profile = QStringLiteral("hq"); break;
    case Config::VideoCodec::prores4444: s.profile = QStringLiteral("4444"); break;
    case Config::VideoCodec::dnxhd: s.profile = QStringLiteral("dnxhr_hq"); break;
    case Config::VideoCodec::av1:
    case Config::VideoCodec::vp9: s.profile.clear(); break;
    }
    switch (config.videoCodec) {
    case Config::VideoCodec::proresLT:
    case Config::VideoCodec::prores422:
    case Config::VideoCodec::proresHQ: s.pixelFormat = QStringLiteral("yuv422p10le"); break;
    // 4444 is the ProRes that carries an alpha channel.
    case Config::VideoCodec::prores4444: s.pixelFormat = QStringLiteral("yuva444p10le"); break;
    case Config::VideoCodec::dnxhd: s.pixelFormat = QStringLiteral("yuv422p"); break;
    // The format must match the profile chosen above: high10 and main10 go with yuv420p10le, the
    // other H.264 and H.265 profiles with yuv420p.
    default: s.pixelFormat = tenBit ? QStringLiteral("yuv420p10le") : QStringLiteral("yuv420p"); break;
    }
}

// Whether plan() may ask for two passes with this codec. For AV1 the answer depends on which
// encoder this machine uses, so the same configuration can give one pass here and two elsewhere.
bool takesTwoPasses(Settings::VideoEncoding codec)
{
    if (codec == Settings::VideoEncoding::h264 || codec == Settings::VideoEncoding::hevc
        || codec == Settings::VideoEncoding::vp9)
        return true;
    // SVT-AV1 keeps its passes to itself; libaom hands them out.
    return codec == Settings::VideoEncoding::av1 && MovieEncoder::encoderName(codec) == QLatin1String("libaom-av1");
}

} // namespace

Settings::VideoEncoding encoderCodec(Config::VideoCodec codec)
{
    switch (codec) {
    case Config::VideoCodec::h264: return Settings::VideoEncoding::h264;
    case Config::VideoCodec::h265: return Settings::VideoEncoding::hevc;
    case Config::VideoCodec::av1: return Settings::VideoEncoding::av1;
    case Config::VideoCodec::vp9: return Settings::VideoEncoding::vp9;
    // The four ProRes kinds share one encoder; chooseProfile() tells them apart by profile and
    // pixel format.
    case Config::VideoCodec::proresLT:
    case Config::VideoCodec::prores422:
    case Config::VideoCodec::proresHQ:
    case Config::VideoCodec::prores4444: return Settings::VideoEncoding::prores;
    case Config::VideoCodec::dnxhd: return Settings::VideoEncoding::dnxhd;
    }
    return Settings::VideoEncoding::h264;
}

Settings::AudioEncoding encoderCodec(Config::AudioCodec codec)
{
    switch (codec) {
    case Config::AudioCodec::aac: return Settings::AudioEncoding::aac;
    case Config::AudioCodec::mp3: return Settings::AudioEncoding::mp3;
    case Config::AudioCodec::pcm: return Settings::AudioEncoding::pcm24;
    case Config::AudioCodec::flac: return Settings::AudioEncoding::flac;
    case Config::AudioCodec::opus: return Settings::AudioEncoding::opus;
    }
    return Settings::AudioEncoding::aac;
}

Settings::Container encoderContainer(Config::VideoContainer container)
{
    switch (container) {
    case Config::VideoContainer::mp4: return Settings::Container::mp4;
    case Config::VideoContainer::mov: return Settings::Container::mov;
    case Config::VideoContainer::mkv: return Settings::Container::mkv;
    case Config::VideoContainer::webm: return Settings::Container::webm;
    case Config::VideoContainer::mxf: return Settings::Container::mxf;
    case Config::VideoContainer::avi: return Settings::Container::avi;
    }
    return Settings::Container::mp4;
}

QString fileExtension(Config::VideoContainer container)
{
    return rawValue(container);
}

std::optional<QString> pairRefusal(const Config& config, bool withAudio)
{
    // Video is checked first, so when neither stream fits, the message names the video codec.
    // Without sound the audio codec is not looked at and cannot cause a refusal.
    const Settings::Container container = encoderContainer(config.container);
    if (!MovieEncoder::containerHolds(container, encoderCodec(config.videoCodec)))
        return QStringLiteral("%1 cannot be written into %2.")
            .arg(videoLabel(config.videoCodec), containerLabel(config.container));
    if (withAudio && !MovieEncoder::containerHolds(container, encoderCodec(config.audioCodec)))
        return QStringLiteral("%1 sound cannot be written into %2.")
            .arg(audioLabel(config.audioCodec), containerLabel(config.container));
    return std::nullopt;
}

QSize outputSize(QSize timelineSize, double outputScale)
{
    // A scale that is not finite counts as 1; others are held between 1/16 and 1, so scaling
    // itself never enlarges the picture.
    const double scale = std::isfinite(outputScale) ? std::clamp(outputScale, kMinScale, 1.0) : 1.0;
    const auto side = [scale](int length) {
        // Halving, rounding and doubling gives an even length, as 4:2:0 formats need: 1080 at 1/16
        // is 67.5, halved 33.75, rounded 34, so 68. An odd length grows by one at full scale, 1081
        // to 1082, and a side of zero or less ends as 2.
        const qint64 scaled = std::llround(double(std::max(length, 2)) * scale / 2.0) * 2;
        return int(std::max<qint64>(2, scaled));
    };
    return {side(timelineSize.width()), side(timelineSize.height())};
}

std::expected<Plan, QString> plan(const Config& config, QSize timelineSize, MediaTime frameDuration, bool withAudio)
{
    // Refusals come before any setting is filled in, so a caller gets either a complete plan or
    // one message. A missing video encoder is reported ahead of a missing audio encoder, and both
    // ahead of a container mismatch.
    if (!AdvancedExportConfig::isAvailable(config.videoCodec))
        return std::unexpected(
            QStringLiteral("No %1 encoder is installed on this computer.").arg(videoLabel(config.videoCodec)));
    if (withAudio && !MovieEncoder::isCodecAvailable(encoderCodec(config.audioCodec)))
        return std::unexpected(
            QStringLiteral("No %1 encoder is installed on this computer.").arg(audioLabel(config.audioCodec)));
    if (const auto refused = pairRefusal(config, withAudio))
        return std::unexpected(*refused);

    Plan plan;
    Settings& s = plan.settings;
    s.container = encoderContainer(config.container);
    s.codec = encoderCodec(config.videoCodec);
    s.frameDuration = frameDuration;
    // This test repeats the limits of outputSize(), which corrects the scale without reporting it.
    // The two must change together, or the notice will not match the size written.
    if (!std::isfinite(config.outputScale) || config.outputScale < kMinScale || config.outputScale > 1.0)
        plan.notices << QStringLiteral("The output scale must lie between 1/16 and 1; it is %1.")
                            .arg(std::isfinite(config.outputScale) ? std::clamp(config.outputScale, kMinScale, 1.0)
                                                                   : 1.0);
    s.size = outputSize(timelineSize, config.outputScale);
    chooseProfile(config, s);

    const double target = clampedMbps(config.videoBitrateMbps, 15.0, QStringLiteral("target bit rate"), plan.notices);
    double ceiling = clampedMbps(config.maxBitrateMbps, 20.0, QStringLiteral("maximum bit rate"), plan.notices);
    switch (config.videoBitrateMode) {
    case Config::BitrateModeV::cbr: s.rateControl = Settings::RateControl::cbr; break;
    case Config::BitrateModeV::vbr: s.rateControl = Settings::RateControl::vbr; break;
    case Config::BitrateModeV::crf: s.rateControl = Settings::RateControl::quality; break;
    case Config::BitrateModeV::cq: s.rateControl = Settings::RateControl::constantQuantizer; break;
    }
    s.quality = 20;
    s.videoBitrate = qint64(std::llround(target * 1e6));
    // With a target of 30 and a maximum of 20 Mbit/s, vbr gets 30 for both. In the other modes the
    // maximum is passed on as 0.
    if (config.videoBitrateMode == Config::BitrateModeV::vbr && ceiling < target)
        ceiling = target; // a ceiling under the target would cap the target
    s.maxVideoBitrate = config.videoBitrateMode == Config::BitrateModeV::vbr ? qint64(std::llround(ceiling * 1e6)) : 0;

    const bool rated = s.rateControl == Settings::RateControl::cbr || s.rateControl == Settings::RateControl::vbr;
    if (config.multiPass < 1 || config.multiPass > 2)
        plan.notices << QStringLiteral("Encoders here make one or two passes; this export makes %1.")
                            .arg(config.multiPass < 1 ? 1 : 2);
    const qint64 passes = std::clamp<qint64>(config.multiPass, 1, 2);
    // Two passes need three things: the setting, a mode driven by bit rate, and an encoder that
    // takes them. A multiPass of 2 with crf therefore gives one pass.
    plan.passes = passes == 2 && rated && takesTwoPasses(s.codec) ? 2 : 1;

    s.withAudio = withAudio;
    if (withAudio) {
        s.audioCodec = encoderCodec(config.audioCodec);
        // The range is checked before the cast to int, so a huge stored value cannot wrap.
        // Anything out of range is treated as 48000, and the encoder then gives the rate it
        // supports for that.
        const int wanted = config.sampleRate > 0 && config.sampleRate <= 384000 ? int(config.sampleRate) : 48000;
        s.sampleRate = MovieEncoder::supportedSampleRate(s.audioCodec, wanted);
        if (s.sampleRate != config.sampleRate)
            plan.notices
                << QStringLiteral("%1 sound is written at %2 Hz.").arg(audioLabel(config.audioCodec)).arg(s.sampleRate);
        const int channels = AdvancedExportConfig::channelCount(config.audioChannels);
        s.channels = std::min(channels, MovieEncoder::maxChannels(s.audioCodec));
        if (s.channels != channels)
            plan.notices << QStringLiteral("%1 holds at most %2.")
                                .arg(audioLabel(config.audioCodec), CountText::of(s.channels, u"channel"));
        const qint64 maxKbps = config.audioCodec == Config::AudioCodec::mp3 ? 320
            : config.audioCodec == Config::AudioCodec::opus                 ? 510
                                                                            : 512;
        // A rate of 400 kbit/s becomes 320 for MP3, with a notice, while AAC keeps it. The result
        // is at most 512, so the value in bit/s fits an int.
        const qint64 kbps = std::clamp<qint64>(config.audioBitrate, 32, maxKbps);
        if (kbps != config.audioBitrate)
            plan.notices << QStringLiteral("The audio bit rate must lie between 32 and %1 kbit/s; it is %2 kbit/s.")
                                .arg(maxKbps)
                                .arg(kbps);
        s.audioBitrate = int(kbps * 1000);
    }
    s.fastStart = config.fastStart;
    s.stripMetadata = config.stripMetadata;
    return plan;
}

QList<Settings::Chapter> chapters(const QList<Marker>& markers, double frameRate, qint64 startFrame,
                                  double durationSeconds)
{
    // The negated comparisons also catch NaN, which would pass a plain test for zero or less.
    if (!(frameRate > 0) || !std::isfinite(frameRate) || !(durationSeconds > 0))
        return {};
    // One chapter per frame: the first marker placed there names it.
    std::map<qint64, QString> starts;
    for (const Marker& m : markers) {
        if (m.kind != MarkerKind::chapter)
            continue;
        // Chapter times count from the start of the export: with startFrame 100 at 25 frames per
        // second, frame 150 lies at 2.0 seconds. Markers before the start, or at or after the end,
        // are dropped.
        const double at = double(m.frame - startFrame) / frameRate;
        if (at < 0 || at >= durationSeconds)
            continue;
        // A chapter title that is set wins even when it is empty; the marker's name stands in only
        // when there is none.
        const QString title = m.chapterTitle.value_or(m.name);
        starts.try_emplace(m.frame, title);
    }
    QList<Settings::Chapter> result;
    for (auto it = starts.begin(); it != starts.end(); ++it) {
        const auto next = std::next(it);
        const double start = double(it->first - startFrame) / frameRate;
        // The map is sorted by frame, so markers may come in any order. Each chapter runs to the
        // start of the next and the last to the end of the export: starts at 0 and 2 seconds in a
        // 10 second export give 0–2 and 2–10. Time before the first marker belongs to no chapter.
        const double end = next == starts.end() ? durationSeconds : double(next->first - startFrame) / frameRate;
        result.append({start, end, it->second});
    }
    return result;
}

} // namespace oryn::AdvancedExportEncoding
