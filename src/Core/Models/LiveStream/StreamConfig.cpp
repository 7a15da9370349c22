/*
 * Supplies labels, icons and starting ingest addresses for the streaming platforms, checks an
 * ingest address, masks one for display, and converts the settings to and from JSON. The functions
 * hold no state and can be called in any order. A platform's availability is expressed twice, in
 * canBeChosen and in the cases of ingestPreset, so both must change together.
 */
#include "Core/Models/LiveStream/StreamConfig.h"

#include "Platform/Foundation/RecordJson.h"

#include <QUrl>

namespace oryn {

QString StreamPlatformInfo::displayName(StreamPlatform platform)
{
    return canBeChosen(platform) ? rawValue(platform) : rawValue(platform) + QStringLiteral(" (Coming Soon)");
}

QString StreamPlatformInfo::icon(StreamPlatform platform)
{
    switch (platform) {
    case StreamPlatform::youtube: return QStringLiteral("play.circle.fill");
    case StreamPlatform::twitch: return QStringLiteral("gamecontroller.fill");
    case StreamPlatform::instagram: return QStringLiteral("camera.fill");
    case StreamPlatform::facebook: return QStringLiteral("person.2.fill");
    case StreamPlatform::linkedin: return QStringLiteral("briefcase.fill");
    case StreamPlatform::custom: return QStringLiteral("antenna.radiowaves.left.and.right");
    }
    // Reached only by a value outside the enumerators; with no default case, compilers can warn
    // when a new platform lacks an icon.
    return {};
}

bool StreamPlatformInfo::canBeChosen(StreamPlatform platform)
{
    return platform != StreamPlatform::instagram && platform != StreamPlatform::linkedin;
}

std::optional<QString> StreamPlatformInfo::ingestPreset(StreamPlatform platform)
{
    switch (platform) {
    case StreamPlatform::youtube: return QStringLiteral("rtmp://a.rtmp.youtube.com/live2");
    case StreamPlatform::twitch: return QStringLiteral("rtmp://live.twitch.tv/app");
    case StreamPlatform::facebook: return QStringLiteral("rtmps://live-api-s.facebook.com:443/rtmp");
    case StreamPlatform::custom: return QStringLiteral("rtmp://");
    default: return std::nullopt;
    }
}

std::optional<QString> StreamConfig::addressProblem(const QString& address)
{
    const QString trimmed = address.trimmed();
    if (trimmed.isEmpty())
        return QStringLiteral("Enter the ingest address of the stream.");
    const QUrl url(trimmed, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid()
        || (scheme != QLatin1String("rtmp") && scheme != QLatin1String("rtmps") && scheme != QLatin1String("srt")))
        return QStringLiteral("The ingest address must start with rtmp://, rtmps:// or srt://.");
    if (url.host().isEmpty())
        return QStringLiteral("The ingest address needs a server name.");
    return std::nullopt;
}

QString StreamConfig::redacted(const QString& address, const QString& streamKey)
{
    QString text = address;
    // Replacing an empty string would insert the marker between all characters, hence the guard.
    if (!streamKey.isEmpty())
        text.replace(streamKey, QStringLiteral("<key>"));
    QUrl url(text);
    if (!url.isValid())
        return QStringLiteral("<address>");
    // Scheme, server and path only: user information, query and fragment can carry secrets too.
    QString shown = url.scheme() + QStringLiteral("://") + url.host();
    // port() is -1 when the address names none, so ":443" appears only if it was written.
    if (url.port() >= 0)
        shown += u':' + QString::number(url.port());
    // Parsing percent-encodes the angle brackets of the marker; full decoding makes the path read
    // "/live2/<key>" again, not "/live2/%3Ckey%3E".
    shown += url.path(QUrl::FullyDecoded);
    return url.hasQuery() ? shown + QStringLiteral("?<hidden>") : shown;
}

Json toJson(const StreamConfig& config)
{
    return RecordJson::write(config);
}

JsonStatus fromJson(const Json& j, StreamConfig& out)
{
    return RecordJson::read(j, out);
}

} // namespace oryn
