#pragma once

#include "Platform/Foundation/EnumTraits.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/RecordField.h"

#include <QString>

#include <tuple>

namespace oryn {

/// Every setting of an advanced export: container, video and audio encoding,
/// rate control and the file's extras. The exporter writes exactly this
/// (see AdvancedExportEncoding); values outside an encoder's range are brought
/// within it there, with a notice.
struct AdvancedExportConfig {
    enum class VideoContainer { mp4, mov, mkv, webm, mxf, avi };
    enum class VideoCodec { h264, h265, av1, vp9, proresLT, prores422, proresHQ, dnxhd, prores4444 };
    enum class AudioCodec { aac, mp3, pcm, flac, opus };
    enum class AudioChannels { mono, stereo, ch51, ch71 };
    enum class BitrateModeV { cbr, vbr, crf, cq };

    VideoContainer container = VideoContainer::mp4;
    VideoCodec videoCodec = VideoCodec::h264;
    qint64 audioBitrate = 320;
    AudioCodec audioCodec = AudioCodec::aac;
    AudioChannels audioChannels = AudioChannels::stereo;
    qint64 sampleRate = 48000;
    BitrateModeV videoBitrateMode = BitrateModeV::vbr;
    double videoBitrateMbps = 15.0;
    double maxBitrateMbps = 20.0;
    QString videoProfile = QStringLiteral("High");
    qint64 multiPass = 2;
    bool includeChapters = true;
    bool embedThumbnail = true;
    bool fastStart = true;
    bool burnSubtitles = false;
    bool stripMetadata = false;
    double outputScale = 1.0;

    bool operator==(const AdvancedExportConfig&) const = default;

    /// The codec's raw value, followed by " (Coming Soon)" when no encoder for it
    /// exists on this machine.
    static QString displayName(VideoCodec codec);
    /// Whether this machine has an encoder for the codec.
    static bool isAvailable(VideoCodec codec);
    /// The channel count of a layout: 1, 2, 6 or 8.
    static int channelCount(AudioChannels channels);

    /// Stored fields, all required.
    static constexpr auto fields()
    {
        using C = AdvancedExportConfig;
        return std::tuple{field("container", &C::container),
                          field("videoCodec", &C::videoCodec),
                          field("audioBitrate", &C::audioBitrate),
                          field("audioCodec", &C::audioCodec),
                          field("audioChannels", &C::audioChannels),
                          field("sampleRate", &C::sampleRate),
                          field("videoBitrateMode", &C::videoBitrateMode),
                          field("videoBitrateMbps", &C::videoBitrateMbps),
                          field("maxBitrateMbps", &C::maxBitrateMbps),
                          field("videoProfile", &C::videoProfile),
                          field("multiPass", &C::multiPass),
                          field("includeChapters", &C::includeChapters),
                          field("embedThumbnail", &C::embedThumbnail),
                          field("fastStart", &C::fastStart),
                          field("burnSubtitles", &C::burnSubtitles),
                          field("stripMetadata", &C::stripMetadata),
                          field("outputScale", &C::outputScale)};
    }
};

template <>
struct EnumTraits<AdvancedExportConfig::VideoContainer> {
    using E = AdvancedExportConfig::VideoContainer;
    static constexpr std::array<EnumCase<E>, 6> cases{{
        {E::mp4, "mp4"},
        {E::mov, "mov"},
        {E::mkv, "mkv"},
        {E::webm, "webm"},
        {E::mxf, "mxf"},
        {E::avi, "avi"},
    }};
};

template <>
struct EnumTraits<AdvancedExportConfig::VideoCodec> {
    using E = AdvancedExportConfig::VideoCodec;
    static constexpr std::array<EnumCase<E>, 9> cases{{
        {E::h264, "h264"},
        {E::h265, "h265"},
        {E::av1, "av1"},
        {E::vp9, "vp9"},
        {E::proresLT, "ProRes LT"},
        {E::prores422, "ProRes 422"},
        {E::proresHQ, "ProRes HQ"},
        {E::dnxhd, "DNxHD"},
        {E::prores4444, "ProRes 4444"},
    }};
};

template <>
struct EnumTraits<AdvancedExportConfig::AudioCodec> {
    using E = AdvancedExportConfig::AudioCodec;
    static constexpr std::array<EnumCase<E>, 5> cases{{
        {E::aac, "aac"},
        {E::mp3, "mp3"},
        {E::pcm, "pcm"},
        {E::flac, "flac"},
        {E::opus, "opus"},
    }};
};

template <>
struct EnumTraits<AdvancedExportConfig::AudioChannels> {
    using E = AdvancedExportConfig::AudioChannels;
    static constexpr std::array<EnumCase<E>, 4> cases{{
        {E::mono, "Mono"},
        {E::stereo, "Stereo"},
        {E::ch51, "5.1"},
        {E::ch71, "7.1"},
    }};
};

template <>
struct EnumTraits<AdvancedExportConfig::BitrateModeV> {
    using E = AdvancedExportConfig::BitrateModeV;
    static constexpr std::array<EnumCase<E>, 4> cases{{
        {E::cbr, "CBR"},
        {E::vbr, "VBR"},
        {E::crf, "CRF"},
        {E::cq, "CQ"},
    }};
};

/// One key per field, enumerations as their raw values.
Json toJson(const AdvancedExportConfig& config);
/// Every key is required; a wrong type or an unknown enumeration string fails.
JsonStatus fromJson(const Json& j, AdvancedExportConfig& out);

} // namespace oryn
