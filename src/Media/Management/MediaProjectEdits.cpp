#include "Media/Management/MediaProjectEdits.h"

#include "Core/Store/EditorStore.h"
#include "Platform/Foundation/Uuid.h"

#include <QFileInfo>
#include <QSet>

#include <cmath>

namespace oryn::MediaProjectEdits {
namespace {

MediaAsset assetFor(const IngestedFile& file)
{
    MediaAsset asset;
    asset.id = newUuidString();
    asset.filePath = file.path;
    asset.name = QFileInfo(file.path).completeBaseName();
    asset.type = file.kind == u"audio" ? NLEMediaAssetType::audio
        : file.kind == u"image"        ? NLEMediaAssetType::image
                                       : NLEMediaAssetType::video;
    if (file.probe) {
        const double rate = file.probe->frameRate > 0 ? file.probe->frameRate : 30.0;
        asset.frameRate = file.probe->frameRate;
        asset.durationFrames = std::max<qint64>(1, qint64(std::llround(file.probe->durationSeconds * rate)));
        asset.width = file.probe->width;
        asset.height = file.probe->height;
        asset.codec = file.probe->codec;
        asset.audioChannels = file.probe->audioChannels;
    }
    asset.hasAudio = asset.audioChannels && *asset.audioChannels > 0;
    asset.proxyFilePath = file.proxyPath;
    return asset;
}

} // namespace

int relinkAssets(EditorStore& store, const QHash<QString, QString>& relinks)
{
    const auto& project = store.project();
    if (!project || relinks.isEmpty())
        return 0;
    int changed = 0;
    for (const MediaAsset& asset : project->mediaAssets) {
        const auto it = relinks.constFind(asset.id);
        if (it != relinks.cend() && !it->isEmpty() && asset.filePath != *it)
            ++changed;
    }
    if (changed == 0)
        return 0;
    store.commitProjectChange([&](Project& p) {
        for (MediaAsset& asset : p.mediaAssets) {
            const auto it = relinks.constFind(asset.id);
            if (it == relinks.cend() || it->isEmpty() || asset.filePath == *it)
                continue;
            asset.filePath = *it;
            asset.proxyFilePath.reset(); // made from the old file
        }
    });
    return changed;
}

int addIngestedFiles(EditorStore& store, const QList<IngestedFile>& files)
{
    const auto& project = store.project();
    if (!project)
        return 0;
    QSet<QString> held;
    for (const MediaAsset& asset : project->mediaAssets)
        held.insert(asset.filePath);
    QList<MediaAsset> added;
    for (const IngestedFile& file : files) {
        if (held.contains(file.path))
            continue;
        held.insert(file.path);
        added.append(assetFor(file));
    }
    if (!added.isEmpty())
        store.commitProjectChange([&](Project& p) { p.mediaAssets.append(added); });
    return int(added.size());
}

} // namespace oryn::MediaProjectEdits
