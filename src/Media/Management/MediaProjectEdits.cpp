#include "Media/Management/MediaProjectEdits.h"

#include "Core/Store/EditorStore.h"
#include "Media/MediaImportRules.h"
#include "Platform/Foundation/CountText.h"

#include <QSet>

namespace oryn::MediaProjectEdits {
namespace {

/// An ingested copy becomes an asset by the import rule, so a card's files and
/// files imported by hand get the same facts; the ingest's own kind and proxy win.
MediaAsset assetFor(const IngestedFile& file)
{
    MediaAsset asset = MediaImportRules::assetFor(file.path, file.probe);
    if (file.kind == u"audio")
        asset.type = NLEMediaAssetType::audio;
    else if (file.kind == u"image")
        asset.type = NLEMediaAssetType::image;
    else if (file.kind == u"video")
        asset.type = NLEMediaAssetType::video;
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
    const auto relink = [&](QList<MediaAsset>& assets) {
        for (MediaAsset& asset : assets) {
            const auto it = relinks.constFind(asset.id);
            if (it == relinks.cend() || it->isEmpty() || asset.filePath == *it)
                continue;
            asset.filePath = *it;
            // Made from, and read of, the old file.
            asset.proxyFilePath.reset();
            asset.fileSize.reset();
            asset.contentHash.reset();
        }
    };
    const QString name = changed == 1 ? QStringLiteral("Reconnect Media File")
                                      : QStringLiteral("Reconnect ") + CountText::of(changed, u"Media File");
    // Without a timeline to hold the step (an empty project) the change is still made.
    if (!store.commitMediaAssetEdit(name, relink))
        store.commitProjectChange([&](Project& p) { relink(p.mediaAssets); });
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
