#include "Core/Store/Video/ClipAnalysisSource.h"

#include "Core/Models/Clip.h"
#include "Core/Models/MediaAsset.h"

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
    s.startSeconds = double(clip.sourceInFrame) / rate;
    s.durationSeconds = double(clip.durationFrames) / rate;
    s.frameInterval = std::isfinite(asset->frameRate) && asset->frameRate > 0 ? 1.0 / asset->frameRate : 1.0 / 30.0;
    return s;
}

} // namespace oryn
