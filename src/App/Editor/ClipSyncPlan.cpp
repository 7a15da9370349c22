/*
 * Sorts the selected clips into one reference and the others to be compared with it, then works
 * out where each of the others has to start. make() runs first and fills the plan; alignedStart()
 * uses its reference and frame rate together with an offset measured elsewhere. Unusable clips
 * still appear in selectedIDs, but in neither of the other two places.
 */
#include "App/Editor/ClipSyncPlan.h"

#include "Core/Models/Media/MediaAsset.h"
#include "Core/Models/Timeline/Clip.h"
#include "Core/Models/Timeline/ClipKind.h"

#include <cmath>

namespace oryn {

namespace {

std::optional<ClipSyncPlan::Source> sourceOf(const Clip& clip, const QList<MediaAsset>& assets)
{
    if (!ClipKind::isVideo(clip.type) && !ClipKind::isAudio(clip.type))
        return std::nullopt;
    if (!clip.assetId || clip.details().reversed.value_or(false))
        return std::nullopt;
    const double speed = clip.details().speed.value_or(1.0);
    // alignedStart() divides by this speed, so zero, negative and non-finite values must not get
    // into a Source.
    if (!std::isfinite(speed) || speed <= 0)
        return std::nullopt;
    for (const MediaAsset& asset : assets) {
        if (asset.id != *clip.assetId)
            continue;
        if (asset.filePath.isEmpty() || asset.hasAudio == false)
            return std::nullopt;
        return ClipSyncPlan::Source{clip.id, asset.filePath, clip.timelineStartFrame, clip.sourceInFrame, speed};
    }
    return std::nullopt;
}

} // namespace

ClipSyncPlan ClipSyncPlan::make(const QList<Clip>& selected, const QList<MediaAsset>& assets, double frameRate)
{
    ClipSyncPlan plan;
    plan.frameRate = std::isfinite(frameRate) && frameRate > 0 ? frameRate : 30.0;
    QList<Source> sources;
    qsizetype referenceIndex = -1;
    for (const Clip& clip : selected) {
        plan.selectedIDs.append(clip.id);
        if (auto source = sourceOf(clip, assets)) {
            // Taken before the append, the list's size is the index this clip is about to get.
            if (referenceIndex < 0 && ClipKind::isVideo(clip.type))
                referenceIndex = sources.size();
            sources.append(*source);
        }
    }
    if (sources.isEmpty())
        return plan;
    if (referenceIndex < 0)
        referenceIndex = 0;
    // Taking the reference out of the list ensures it is never compared with itself.
    plan.reference = sources.takeAt(referenceIndex);
    plan.others = sources;
    return plan;
}

qint64 ClipSyncPlan::alignedStart(const Source& other, double offsetSeconds) const
{
    if (!reference)
        return other.start;
    // The reference's first frame on the timeline shows its source at sourceIn;
    // the other clip must reach the same sound, offset seconds earlier in its
    // own file, on that frame.
    const double referenceSource = double(reference->sourceIn);
    const double otherSource = referenceSource - offsetSeconds * frameRate;
    // Source frames are divided by speed to get timeline frames. At 30 fps, with the reference
    // starting at 100 with source in 60, an offset of 1 second gives otherSource 30; another clip
    // with source in 0 starts at 70 at speed 1, or 85 at speed 2.
    const double start = double(reference->start) - (otherSource - double(other.sourceIn)) / other.speed;
    if (!std::isfinite(start))
        return other.start;
    return std::llround(start);
}

} // namespace oryn
