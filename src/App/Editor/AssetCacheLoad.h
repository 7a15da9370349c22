#pragma once

#include <QStringList>

namespace oryn {

class EditorSession;
struct MediaAsset;

namespace AssetCacheLoad {

/// Starts the thumbnail and waveform loads of one asset into the session's caches
/// (none for images or an empty path). Returns at once; the caches load off the
/// main thread.
void start(EditorSession& session, const MediaAsset& asset);

/// How many assets' loads startAll() starts on one turn of the event loop.
inline constexpr int kAssetsPerTurn = 16;

/// start() for each of the open project's assets named in `assetIDs`, in that
/// order: the first kAssetsPerTurn at once, the rest as many on each later turn
/// (starting a load has a cost of its own on this thread, and a project may hold
/// hundreds of files). Assets gone from the project by their turn are skipped;
/// nothing more starts once the session has closed or is gone.
void startAll(EditorSession& session, QStringList assetIDs);

} // namespace AssetCacheLoad

} // namespace oryn
