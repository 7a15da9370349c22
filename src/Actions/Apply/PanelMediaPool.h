#pragma once

#include "Core/Models/Media/MediaAsset.h"
#include "Core/Store/EditorStore.h"

#include <algorithm>

namespace oryn {

/// A file a panel produced or picked joining the project's media, so the clip the
/// panel places plays it: a document change outside the undo history, as every
/// import is. An asset whose id is known already is not added twice.
struct PanelMediaPool {
    static void add(EditorStore& store, const MediaAsset& asset)
    {
        store.commitProjectChange([&](Project& project) {
            const bool known = std::any_of(project.mediaAssets.cbegin(), project.mediaAssets.cend(),
                                           [&](const MediaAsset& existing) { return existing.id == asset.id; });
            if (!known)
                project.mediaAssets.append(asset);
        });
    }
};

} // namespace oryn
