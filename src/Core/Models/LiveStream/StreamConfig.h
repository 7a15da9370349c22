#pragma once

#include "Platform/Foundation/EnumTraits.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/RecordField.h"

#include <QString>

#include <array>
#include <optional>

namespace oryn {

enum class StreamPlatform { youtube, twitch, instagram, facebook, linkedin, custom };
template <>
struct EnumTraits<StreamPlatform> {
    static constexpr std::array<EnumCase<StreamPlatform>, 6> cases{{
        {StreamPlatform::youtube, "YouTube Live"},
        {StreamPlatform::twitch, "Twitch"},
        {StreamPlatform::instagram, "Instagram Live"},
        {StreamPlatform::facebook, "Facebook Live"},
        {StreamPlatform::linkedin, "LinkedIn Live"},
        {StreamPlatform::custom, "Custom RTMP"},
    }};
};

enum class StreamLatency { ultraLow, low, normal };
template <>
struct EnumTraits<StreamLatency> {
    static constexpr std::array<EnumCase<StreamLatency>, 3> cases{{
        {StreamLatency::ultraLow, "Ultra-Low (<1s)"},
        {StreamLatency::low, "Low (~3s)"},
        {StreamLatency::normal, "Normal (~5s)"},
    }};
};

/// What the live-stream panel shows and offers for each platform.
namespace StreamPlatformInfo {
/// The raw value, with " (Coming Soon)" for the two that cannot be chosen.
QString displayName(StreamPlatform platform);
QString icon(StreamPlatform platform);
bool canBeChosen(StreamPlatform platform);
/// The ingest address written when the platform is chosen; none for those that cannot be.
std::optional<QString> ingestPreset(StreamPlatform platform);
} // namespace StreamPlatformInfo

/// The settings of one broadcast. JSON keys are the field names, all required.
/// The stream key is a secret: it is kept in the secret store, never in this
/// form on disk (see LiveStreamStore).
struct StreamConfig {
    StreamPlatform platform = StreamPlatform::youtube;
    QString streamKey;
    QString rtmpURL;
    double videoBitrateMbps = 6.0;
    qint64 audioBitrate = 128;
    QString resolution = QStringLiteral("1080p");
    qint64 frameRate = 30;
    bool useHardwareEncoding = true;
    StreamLatency latency = StreamLatency::normal;
    bool reconnectOnDrop = true;

    bool operator==(const StreamConfig&) const = default;

    static constexpr auto fields()
    {
        using C = StreamConfig;
        return std::tuple{
            field("platform", &C::platform),         field("streamKey", &C::streamKey),
            field("rtmpURL", &C::rtmpURL),           field("videoBitrateMbps", &C::videoBitrateMbps),
            field("audioBitrate", &C::audioBitrate), field("resolution", &C::resolution),
            field("frameRate", &C::frameRate),       field("useHardwareEncoding", &C::useHardwareEncoding),
            field("latency", &C::latency),           field("reconnectOnDrop", &C::reconnectOnDrop)};
    }

    /// Why the ingest address cannot be used (scheme rtmp, rtmps or srt and a host
    /// are required); none when it can.
    static std::optional<QString> addressProblem(const QString& address);
    /// The address with the stream key (and any user information or query) taken
    /// out, for logs and messages: "rtmp://a.example/live2/<key>".
    static QString redacted(const QString& address, const QString& streamKey);
};

Json toJson(const StreamConfig& config);
JsonStatus fromJson(const Json& j, StreamConfig& out);

} // namespace oryn
