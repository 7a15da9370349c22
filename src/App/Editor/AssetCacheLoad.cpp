/*
 * Fills the session's thumbnail and waveform caches for media assets, choosing the caches by asset
 * type. startAll() works through a list in batches, one per event loop turn, and checks the
 * session and project again each time.
 */
#include "App/Editor/AssetCacheLoad.h"

#include "App/Editor/EditorSession.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Core/Models/Project/Project.h"
#include "Core/Store/EditorStore.h"
#include "Media/ThumbnailCache.h"
#include "Media/WaveformCache.h"

#include <QHash>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <algorithm>

namespace oryn {

void AssetCacheLoad::start(EditorSession& session, const MediaAsset& asset)
{
    if (asset.filePath.isEmpty())
        return;
    const QUrl url = QUrl::fromLocalFile(asset.filePath);
    switch (asset.type) {
    case NLEMediaAssetType::video:
        session.thumbnailCache().load(asset.id, url);
        // A video's waveform is keyed apart from its thumbnails: asset "a1" uses "a1_audio", while
        // an audio asset uses its plain id. Readers must build the same key.
        session.waveformCache().load(asset.id + QStringLiteral("_audio"), url);
        break;
    case NLEMediaAssetType::audio: session.waveformCache().load(asset.id, url); break;
    case NLEMediaAssetType::image: break;
    }
}

void AssetCacheLoad::startAll(EditorSession& session, QStringList assetIDs)
{
    if (!session.isOpen() || assetIDs.isEmpty())
        return;
    const auto& project = session.store().project();
    if (!project)
        return;
    // The pointers refer into the project's own list, so the map is rebuilt each turn and not
    // carried over.
    QHash<QString, const MediaAsset*> byID;
    byID.reserve(project->mediaAssets.size());
    for (const MediaAsset& asset : project->mediaAssets)
        byID.insert(asset.id, &asset);
    const qsizetype now = std::min<qsizetype>(assetIDs.size(), kAssetsPerTurn);
    // Ids the project no longer has are skipped.
    for (qsizetype i = 0; i < now; ++i)
        if (const MediaAsset* asset = byID.value(assetIDs.at(i)))
            start(session, *asset);
    if (now == assetIDs.size())
        return;
    assetIDs.remove(0, now);
    QTimer::singleShot(0, &session, [s = QPointer(&session), rest = std::move(assetIDs)]() mutable {
        if (s)
            startAll(*s, std::move(rest));
    });
}

} // namespace oryn
