/*
 * Collects each asset's path and, only when FramePlan can work one out, its length; otherwise
 * assetFrames has no new entry.
 */
#include "Core/Engine/Audio/TimelineSoundSnapshot.h"

#include "Core/Engine/Picture/FramePlan.h"
#include "Core/Models/Media/MediaAsset.h"

namespace oryn {

void TimelineSoundSnapshot::addAsset(const QString& id, const MediaAsset& asset)
{
    assetPaths.insert(id, asset.filePath);
    if (const auto frames = FramePlan::mediaFrames(asset, timeline.frameRate))
        assetFrames.insert(id, *frames);
}

} // namespace oryn
