#pragma once

namespace oryn {

class EditorSession;
struct MediaAsset;

namespace AssetCacheLoad {

/// Starts the thumbnail and waveform loads of one asset into the session's caches
/// (none for images or an empty path). Returns at once; the caches load off the
/// main thread.
void start(EditorSession& session, const MediaAsset& asset);

} // namespace AssetCacheLoad

} // namespace oryn
