/*
 * Builds a media asset from a path and an optional probe result. The extension gives a first type,
 * the probe may turn a video into audio, and the final type then decides which fallbacks fill in
 * missing size and channels. That order matters, as the later steps rely on the corrected type.
 */
#include "Media/MediaImportRules.h"

#include "Platform/Foundation/Checked.h"
#include "Platform/Foundation/Uuid.h"

#include <QDateTime>
#include <QFileInfo>

#include <algorithm>

namespace oryn::MediaImportRules {

NLEMediaAssetType typeForExtension(const QString& extension)
{
    static const QStringList audio{"mp3", "wav", "aiff", "aif", "m4a", "aac", "flac", "ogg", "opus"};
    static const QStringList image{"jpg", "jpeg", "png", "tiff", "tif", "heic", "heif", "bmp", "gif", "webp"};
    const QString lower = extension.toLower();
    if (audio.contains(lower))
        return NLEMediaAssetType::audio;
    if (image.contains(lower))
        return NLEMediaAssetType::image;
    return NLEMediaAssetType::video;
}

MediaAsset assetFor(const QString& path, const std::optional<MediaProbeResult>& probe)
{
    const QFileInfo info(path);
    MediaAsset asset;
    asset.id = newUuidString();
    asset.filePath = path;
    // To the second, as the project stores it, so a saved asset reads back equal.
    asset.importedAt = IsoTimestamp{QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch(), Qt::UTC)};
    // Only the last suffix is dropped: "take.01.mov" is named "take.01" and typed by "mov".
    asset.name = info.completeBaseName();
    asset.type = typeForExtension(info.suffix());
    // A missing width or height alone counts as no picture, but the type changes only if the probe
    // also found at least one channel.
    if (asset.type == NLEMediaAssetType::video && probe && !(probe->width && probe->height)
        && probe->audioChannels.value_or(0) > 0)
        asset.type = NLEMediaAssetType::audio;
    const bool isVideo = asset.type == NLEMediaAssetType::video;
    const bool isAudio = asset.type == NLEMediaAssetType::audio;
    if (probe) {
        // A still has no rate of its own: its length is counted at the fallback 30 fps,
        // so a photo lasts the probe's seconds rather than a single frame.
        const double countingRate = probe->frameRate > 0 ? probe->frameRate : 30.0;
        // A five-second still with rate 0 gets 5 × 30 = 150 frames. The outer maximum keeps a zero
        // length at one frame.
        asset.durationFrames = std::max<qint64>(1, roundedInt64Clamped(probe->durationSeconds * countingRate, 1));
        // The probe's own rate is stored, so that still keeps 0 here although its length was
        // counted at 30.
        asset.frameRate = probe->frameRate;
        asset.codec = probe->codec;
    } else {
        // 1800 frames at 30 fps make one minute.
        asset.durationFrames = 1800;
        asset.frameRate = 30;
    }
    const bool hasSize = probe && probe->width && probe->height;
    if (hasSize) {
        asset.width = probe->width;
        // Images and audio without a probed size keep their width and height unset.
        asset.height = probe->height;
    } else if (isVideo) {
        asset.width = 1920;
        asset.height = 1080;
    }
    // A probed count wins even when it is 0; the stereo fallback applies only when there is no
    // count.
    if (probe && probe->audioChannels)
        asset.audioChannels = probe->audioChannels;
    else if (isAudio)
        asset.audioChannels = 2;
    asset.hasAudio = isAudio || (asset.audioChannels && *asset.audioChannels > 0);
    return asset;
}

} // namespace oryn::MediaImportRules
