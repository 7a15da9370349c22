/*
 * Builds the file range an analysis reads, either from a clip counted in timeline frames or from a
 * selection already in seconds. Both ways fall back to 30 frames per second when a rate is
 * unusable, so no division here yields infinity or NaN from a bad rate.
 */
#include "Core/Store/Video/ClipAnalysisSource.h"

#include "Core/Models/Media/MediaAsset.h"
#include "Core/Models/Timeline/Clip.h"
#include "Core/Store/Audio/SelectedClipMedia.h"

#include <cmath>

namespace oryn {

std::optional<ClipAnalysisSource> ClipAnalysisSource::of(const std::optional<MediaAsset>& asset, const Clip& clip,
                                                         double timelineRate)
{
    if (!asset)
        return std::nullopt;
    const double rate = std::isfinite(timelineRate) && timelineRate > 0 ? timelineRate : 30.0;
    ClipAnalysisSource s;
    s.filePath = asset->filePath;
    // In point and length are divided by the timeline's rate, not the file's: frames 60 and 90 at
    // 30 give a start of 2 s and a length of 3 s.
    s.startSeconds = double(clip.sourceInFrame) / rate;
    s.durationSeconds = double(clip.durationFrames) / rate;
    s.frameInterval = std::isfinite(asset->frameRate) && asset->frameRate > 0 ? 1.0 / asset->frameRate : 1.0 / 30.0;
    return s;
}

std::optional<ClipAnalysisSource> ClipAnalysisSource::of(const std::optional<SelectedClipMedia>& media)
{
    if (!media || !media->fromSeconds || !media->toSeconds)
        return std::nullopt;
    ClipAnalysisSource s;
    s.filePath = media->asset.filePath;
    s.startSeconds = *media->fromSeconds;
    // The selection holds two end points, so 4 s to 6.5 s becomes a length of 2.5 s.
    s.durationSeconds = *media->toSeconds - *media->fromSeconds;
    const double rate = media->asset.frameRate;
    s.frameInterval = std::isfinite(rate) && rate > 0 ? 1.0 / rate : 1.0 / 30.0;
    return s;
}

} // namespace oryn
