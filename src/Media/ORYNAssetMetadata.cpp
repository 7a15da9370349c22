#include "Media/ORYNAssetMetadata.h"

#include "Core/Style/ZODColor.h"

#include <algorithm>

namespace oryn {

QString ORYNAssetMetadata::resolutionLabel(std::optional<qint64> width, std::optional<qint64> height)
{
    if (!width || !height || *width < 1 || *height < 1)
        return {};
    const qint64 longer = std::max(*width, *height);
    if (longer >= 7680)
        return QStringLiteral("8K");
    if (longer >= 3840)
        return QStringLiteral("4K");
    if (longer >= 2560)
        return QStringLiteral("2.5K");
    if (longer >= 1920)
        return QStringLiteral("1080p");
    if (longer >= 1280)
        return QStringLiteral("720p");
    if (longer >= 854)
        return QStringLiteral("480p");
    return QString::number(*width) + QChar(0x00D7) + QString::number(*height);
}

QString ORYNAssetMetadata::normalizeCodec(const std::optional<QString>& codec)
{
    if (!codec || codec->isEmpty())
        return {};
    const QString c = codec->toLower();
    if (c == u"h264" || c == u"avc1" || c == u"avc" || c == u"x264")
        return QStringLiteral("H.264");
    if (c == u"h265" || c == u"hevc" || c == u"hvc1" || c == u"x265")
        return QStringLiteral("H.265");
    if (c.startsWith(u"prores"))
        return QStringLiteral("ProRes");
    if (c == u"vp9")
        return QStringLiteral("VP9");
    if (c == u"av1")
        return QStringLiteral("AV1");
    if (c == u"dnxhd" || c == u"dnxhr")
        return QStringLiteral("DNxHD");
    if (c == u"mp4v" || c == u"mpeg4")
        return QStringLiteral("MPEG-4");
    return codec->toUpper();
}

QColor ORYNAssetMetadata::resolutionBadgeColor(const QString& label)
{
    if (label == u"8K")
        return ZODColor::aiPurple();
    if (label == u"4K")
        return ZODColor::orange();
    if (label == u"2.5K")
        return ZODColor::yellow();
    if (label == u"1080p")
        return ZODColor::accent();
    if (label == u"720p")
        return ZODColor::teal();
    return ZODColor::textSecondary();
}

} // namespace oryn
