/*
 * Builds the audio asset record for a sound file: make() prefers a copy inside the media folder
 * and falls back to the original path, and referenced() goes through make() with copying switched
 * off.
 */
#include "Actions/Handlers/LibrarySoundAsset.h"

#include "Core/Models/Media/MediaAsset.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Platform/Foundation/Uuid.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>

namespace oryn::LibrarySoundAsset {

MediaAsset make(const QString& generatedPath, const QString& name, double seconds, const QString& mediaFolder,
                const std::optional<Timeline>& timeline)
{
    // The original path stands until a copy is known to exist, so a folder that cannot be created
    // or a copy that fails still gives an asset pointing at the source file.
    QString path = generatedPath;
    if (!mediaFolder.isEmpty() && QDir().mkpath(mediaFolder)) {
        const QString copy = QDir(mediaFolder).filePath(QFileInfo(generatedPath).fileName());
        // The cache names a recipe's file by the recipe, so a copy of that name is the same sound.
        if (QFileInfo(copy).isFile() || QFile::copy(generatedPath, copy))
            path = copy;
    }
    MediaAsset asset;
    asset.id = newUuidString();
    asset.filePath = path;
    asset.name = name;
    asset.type = NLEMediaAssetType::audio;
    asset.hasAudio = true;
    asset.audioChannels = 2;
    // Without a positive rate and a finite length both fields keep their defaults; 1.5 seconds at
    // 30 fps gives 45 frames.
    if (timeline && timeline->frameRate > 0 && std::isfinite(seconds)) {
        asset.frameRate = timeline->frameRate;
        asset.durationFrames = qint64(std::llround(seconds * timeline->frameRate));
    }
    return asset;
}

MediaAsset referenced(const QString& path, const QString& name, double seconds, const std::optional<Timeline>& timeline)
{
    return make(path, name, seconds, QString(), timeline);
}

} // namespace oryn::LibrarySoundAsset
