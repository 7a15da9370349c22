#include "App/Editor/AssetCacheLoad.h"

#include "App/Editor/EditorSession.h"
#include "Core/Models/MediaAsset.h"
#include "Media/ThumbnailCache.h"
#include "Media/WaveformCache.h"

#include <QUrl>

namespace oryn {

void AssetCacheLoad::start(EditorSession& session, const MediaAsset& asset)
{
    if (asset.filePath.isEmpty())
        return;
    const QUrl url = QUrl::fromLocalFile(asset.filePath);
    switch (asset.type) {
    case NLEMediaAssetType::video:
        session.thumbnailCache().load(asset.id, url);
        session.waveformCache().load(asset.id + QStringLiteral("_audio"), url);
        break;
    case NLEMediaAssetType::audio: session.waveformCache().load(asset.id, url); break;
    case NLEMediaAssetType::image: break;
    }
}

} // namespace oryn
