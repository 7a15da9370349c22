#include "AI/Agent/AgentTimelineQuery.h"

#include "Core/Store/EditorStore.h"

#include <cmath>

namespace oryn::AgentTimelineQuery {

const Clip* findClip(const Timeline& timeline, const QString& id)
{
    for (const Clip& clip : timeline.primaryStoryline)
        if (clip.id == id)
            return &clip;
    for (const Clip& clip : timeline.connectedClips)
        if (clip.id == id)
            return &clip;
    return nullptr;
}

QList<Clip> allClips(const Timeline& timeline)
{
    QList<Clip> clips;
    clips.reserve(timeline.primaryStoryline.size() + timeline.connectedClips.size());
    for (const Clip& clip : timeline.primaryStoryline)
        clips.append(clip);
    for (const Clip& clip : timeline.connectedClips)
        clips.append(clip);
    return clips;
}

bool isProtected(const Clip& clip)
{
    const auto& constraints = clip.details().constraints;
    return constraints && constraints->protectedRegion;
}

double fps(const Timeline& timeline)
{
    const double rate = timeline.frameRate;
    if (!std::isfinite(rate) || rate < 1)
        return 1;
    return std::min(rate, 1000.0);
}

qint64 wholeFps(const Timeline& timeline)
{
    return qint64(fps(timeline));
}

std::optional<MediaAsset> assetOf(const EditorStore& store, const Clip& clip)
{
    if (!clip.assetId || !store.project())
        return std::nullopt;
    for (const MediaAsset& asset : store.project()->mediaAssets)
        if (asset.id == *clip.assetId)
            return asset;
    return std::nullopt;
}

Timeline editTarget(const EditorStore& store, const Timeline& fallback)
{
    return store.currentTimeline().value_or(fallback);
}

} // namespace oryn::AgentTimelineQuery
