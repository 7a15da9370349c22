/*
 * Supplies the fixed facts behind the publishing queue: the frame size of each export preset and
 * the name, icon, colour, preset and limits of each platform. They are switch tables without
 * shared state, so calls may come in any order. A new platform needs a look at every table,
 * because some end in a default that would quietly accept it. The JSON functions of a queue target
 * close the file.
 */
#include "Core/Models/Publish/QueuePublishTarget.h"
#include "Core/Models/Publish/SocialPlatformInfo.h"

#include "Platform/Foundation/RecordJson.h"

namespace oryn {

QSize nominalFrameSize(QueueExportPreset preset)
{
    // There is no default label, so a compiler that warns about unhandled enum values can point
    // out a preset added without a size. The return after the switch serves only a value outside
    // the seven cases.
    switch (preset) {
    case QueueExportPreset::h264_1080p: return {1920, 1080};
    case QueueExportPreset::h264_720p: return {1280, 720};
    case QueueExportPreset::h265_4k: return {3840, 2160};
    // The only portrait size: width comes first, so the text made from it is "1080×1920".
    case QueueExportPreset::vertical_1080p: return {1080, 1920};
    case QueueExportPreset::prores422: return {1920, 1080};
    case QueueExportPreset::proresHQ: return {1920, 1080};
    case QueueExportPreset::gif: return {640, 360};
    }
    return {1920, 1080};
}

QString nominalFrameSizeText(QueueExportPreset preset)
{
    // Built from nominalFrameSize(), so the text and the size cannot drift apart.
    const QSize size = nominalFrameSize(preset);
    return QStringLiteral("%1×%2").arg(size.width()).arg(size.height());
}

QList<SocialPlatform> SocialPlatformInfo::all()
{
    QList<SocialPlatform> list;
    // Walks the enum's own table, so the list follows the order of its rows, and a platform added
    // there appears without a change here.
    for (const auto& c : EnumTraits<SocialPlatform>::cases)
        list << c.value;
    return list;
}

QString SocialPlatformInfo::displayName(SocialPlatform platform)
{
    switch (platform) {
    case SocialPlatform::youtube: return QStringLiteral("YouTube");
    case SocialPlatform::youtubeShorts: return QStringLiteral("YouTube Shorts");
    case SocialPlatform::tiktok: return QStringLiteral("TikTok");
    case SocialPlatform::instagram: return QStringLiteral("Instagram Reels");
    case SocialPlatform::reels: return QStringLiteral("Reels");
    case SocialPlatform::twitter: return QStringLiteral("X / Twitter");
    case SocialPlatform::linkedin: return QStringLiteral("LinkedIn");
    case SocialPlatform::vimeo: return QStringLiteral("Vimeo");
    case SocialPlatform::facebook: return QStringLiteral("Facebook");
    case SocialPlatform::custom: return QStringLiteral("Custom");
    }
    // A value without a case above gets an empty name, so a caller that shows it would show
    // nothing.
    return {};
}

QString SocialPlatformInfo::icon(SocialPlatform platform)
{
    // Platforms of one family share a symbol, so the icon alone does not tell YouTube from YouTube
    // Shorts; show the display name with it.
    switch (platform) {
    case SocialPlatform::youtube:
    case SocialPlatform::youtubeShorts: return QStringLiteral("play.rectangle.fill");
    case SocialPlatform::tiktok: return QStringLiteral("music.note");
    case SocialPlatform::instagram:
    case SocialPlatform::reels: return QStringLiteral("camera.aperture");
    case SocialPlatform::twitter: return QStringLiteral("bird");
    case SocialPlatform::linkedin: return QStringLiteral("briefcase");
    case SocialPlatform::vimeo: return QStringLiteral("v.circle");
    case SocialPlatform::facebook: return QStringLiteral("person.2");
    case SocialPlatform::custom: return QStringLiteral("arrow.up.circle");
    }
    return {};
}

QString SocialPlatformInfo::colorName(SocialPlatform platform)
{
    switch (platform) {
    case SocialPlatform::youtube:
    case SocialPlatform::youtubeShorts: return QStringLiteral("red");
    case SocialPlatform::tiktok: return QStringLiteral("pink");
    case SocialPlatform::instagram:
    case SocialPlatform::reels: return QStringLiteral("purple");
    case SocialPlatform::vimeo: return QStringLiteral("teal");
    case SocialPlatform::custom: return QStringLiteral("gray");
    // Twitter, LinkedIn and Facebook land here, as would a platform added later.
    default: return QStringLiteral("blue");
    }
}

// Agrees with aspectHint(): the four platforms given the vertical preset are the four hinted as
// "9:16". Change both together, or the hint will contradict the chosen preset.
QueueExportPreset SocialPlatformInfo::defaultPreset(SocialPlatform platform)
{
    switch (platform) {
    case SocialPlatform::youtubeShorts:
    case SocialPlatform::tiktok:
    case SocialPlatform::instagram:
    case SocialPlatform::reels: return QueueExportPreset::vertical_1080p;
    case SocialPlatform::twitter: return QueueExportPreset::h264_720p;
    case SocialPlatform::vimeo: return QueueExportPreset::prores422;
    // YouTube, LinkedIn, Facebook and custom targets take this general landscape preset.
    default: return QueueExportPreset::h264_1080p;
    }
}

QString SocialPlatformInfo::aspectHint(SocialPlatform platform)
{
    switch (platform) {
    case SocialPlatform::youtubeShorts:
    case SocialPlatform::tiktok:
    case SocialPlatform::instagram:
    case SocialPlatform::reels: return QStringLiteral("9:16");
    case SocialPlatform::twitter: return QStringLiteral("16:9 or 1:1");
    case SocialPlatform::custom: return QStringLiteral("Any");
    // YouTube, LinkedIn, Vimeo and Facebook share this hint, which fits their default presets, all
    // 1920×1080.
    default: return QStringLiteral("16:9");
    }
}

int SocialPlatformInfo::titleLimit(SocialPlatform platform)
{
    return platform == SocialPlatform::twitter ? 280 : 100;
}

int SocialPlatformInfo::tagLimit(SocialPlatform platform)
{
    return platform == SocialPlatform::youtube ? 500 : 30;
}

Json toJson(const QueuePublishTarget& target)
{
    return RecordJson::write(target);
}

JsonStatus fromJson(const Json& j, QueuePublishTarget& out)
{
    return RecordJson::read(j, out);
}

} // namespace oryn
