#include "Media/MediaProbe.h"

#include "Platform/Foundation/JobRegistry.h"
#include "Platform/Foundation/SpecialFileSystem.h"
#include "Platform/Media/MediaFileInfo.h"

#include <QFileInfo>

namespace oryn {

const QStringList& MediaProbe::stillImageExtensions()
{
    static const QStringList kExtensions{QStringLiteral("jpg"),  QStringLiteral("jpeg"), QStringLiteral("png"),
                                         QStringLiteral("tiff"), QStringLiteral("heic"), QStringLiteral("gif"),
                                         QStringLiteral("bmp"),  QStringLiteral("webp")};
    return kExtensions;
}

QFuture<MediaProbe::Result> MediaProbe::probe(const QUrl& url)
{
    return JobRegistry::media().start([url](JobContext&) { return probeNow(url); }).future();
}

MediaProbe::Result MediaProbe::probeNow(const QUrl& url)
{
    // A system file (/proc, /sys…) named like media is no media, still or movie; told
    // by its file system on a descriptor that reads nothing.
    if (url.isLocalFile() && SpecialFileSystem::ofPath(url.toLocalFile()))
        return std::unexpected(MediaError::cannotOpen);
    const QString extension = QFileInfo(url.path()).suffix().toLower();
    if (stillImageExtensions().contains(extension)) {
        MediaProbeResult still;
        still.durationSeconds = 5.0;
        still.frameRate = 0;
        return still;
    }
    if (!url.isLocalFile())
        return std::unexpected(MediaError::notLocalFile);
    const auto info = loadMediaFileInfo(url.toLocalFile());
    if (!info)
        return std::unexpected(info.error());
    if (!info->duration)
        return std::unexpected(MediaError::noDuration);
    const double seconds = info->duration->seconds();
    if (!std::isfinite(seconds) || !(seconds > 0))
        return std::unexpected(MediaError::noDuration);

    MediaProbeResult result;
    result.durationSeconds = seconds;
    std::optional<double> rate;
    if (!info->videoTracks.isEmpty()) {
        const MediaTrackInfo& video = info->videoTracks.first();
        rate = video.nominalFrameRate;
        if (video.naturalSize) {
            result.width = video.naturalSize->width();
            result.height = video.naturalSize->height();
        }
        result.codec = video.codecFourCC;
        result.pixelAspectRatio = video.pixelAspectRatio;
    }
    if (!info->audioTracks.isEmpty())
        result.audioChannels = info->audioTracks.first().channelCount;
    result.frameRate = rate && *rate > 0 ? *rate : 30.0;
    return result;
}

} // namespace oryn
