#include "Core/Store/Video/TrackerClipFrames.h"

#include "Core/Models/Media/MediaAsset.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/EditorStore.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace oryn {

namespace {

double usableRate(double rate)
{
    return std::isfinite(rate) && rate > 0 ? rate : 30.0;
}

} // namespace

std::optional<TrackerClipFrames> TrackerClipFrames::of(const EditorStore& store)
{
    const std::optional<Clip> clip = store.selectedClip();
    if (!clip)
        return std::nullopt;
    const std::optional<Timeline> timeline = store.currentTimeline();
    TrackerClipFrames frames;
    frames.timelineRate = usableRate(timeline ? timeline->frameRate : 30.0);
    frames.timelineStart = clip->timelineStartFrame;
    frames.durationFrames = std::max<qint64>(clip->durationFrames, 0);
    qint64 mediaFrames = 0;
    if (clip->assetId) {
        for (const MediaAsset& asset : store.mediaAssets()) {
            if (asset.id != *clip->assetId)
                continue;
            frames.mediaRate = usableRate(asset.frameRate);
            mediaFrames = std::llround(double(asset.durationFrames) / frames.mediaRate * frames.timelineRate);
            if (!asset.filePath.isEmpty() && QFileInfo(asset.filePath).isFile())
                frames.mediaPath = asset.filePath;
            break;
        }
    }
    frames.timeMap = ClipTimeMap::of(*clip, frames.timelineRate, mediaFrames, frames.mediaRate);
    return frames;
}

qint64 TrackerClipFrames::mediaFrameAt(qint64 timelineFrame) const
{
    const qint64 last = std::max<qint64>(durationFrames - 1, 0);
    const qint64 clipFrame = std::clamp<qint64>(timelineFrame - timelineStart, 0, last);
    // Source positions are in frames of the timeline from the file's start.
    const double source = timeMap.shownFrameMiddle(clipFrame);
    return std::max<qint64>(qint64(std::floor(source / timelineRate * mediaRate)), 0);
}

qint64 TrackerClipFrames::framesFrom(qint64 mediaFrame) const
{
    const qint64 last = std::max<qint64>(durationFrames - 1, 0);
    const qint64 end = std::max(mediaFrameAt(timelineStart), mediaFrameAt(timelineStart + last));
    return std::max<qint64>(end - mediaFrame + 1, 1);
}

} // namespace oryn
