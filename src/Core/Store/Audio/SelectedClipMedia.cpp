#include "Core/Store/Audio/SelectedClipMedia.h"

#include "Core/Models/Timeline/Clip.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/EditorStore.h"

namespace oryn {

std::optional<SelectedClipMedia> SelectedClipMedia::of(const EditorStore& store)
{
    const std::optional<Clip> clip = store.selectedClip();
    if (!clip || !clip->assetId)
        return std::nullopt;
    for (const MediaAsset& asset : store.mediaAssets()) {
        if (asset.id != *clip->assetId)
            continue;
        SelectedClipMedia media{asset, std::nullopt, std::nullopt};
        const std::optional<Timeline> timeline = store.currentTimeline();
        const double fps = timeline && timeline->frameRate > 0 ? timeline->frameRate : 0.0;
        if (fps > 0 && clip->sourceOutFrame > clip->sourceInFrame) {
            media.fromSeconds = double(clip->sourceInFrame) / fps;
            media.toSeconds = double(clip->sourceOutFrame) / fps;
        }
        return media;
    }
    return std::nullopt;
}

} // namespace oryn
