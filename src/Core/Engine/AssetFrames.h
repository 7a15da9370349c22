#pragma once

#include "Core/Engine/FrameMath.h"
#include "Core/Models/Media/MediaAsset.h"

#include <cmath>

namespace oryn {

/// A clip's source frames count at its timeline's rate; a media asset's own frames
/// at the asset's rate. The source monitor and the subclip tool mark the asset's
/// own frames and place clips in timeline frames: these turn one into the other at
/// the nearest frame. Where either rate is unusable (a still, a damaged probe) or
/// both are equal, a frame stays as it is; a result beyond the 64-bit range does too.
struct AssetFrames {
    static qint64 toTimeline(qint64 assetFrame, const MediaAsset& asset, double timelineRate)
    {
        return rescaled(assetFrame, asset.frameRate, timelineRate);
    }
    static qint64 fromTimeline(qint64 timelineFrame, const MediaAsset& asset, double timelineRate)
    {
        return rescaled(timelineFrame, timelineRate, asset.frameRate);
    }

private:
    static qint64 rescaled(qint64 frame, double from, double to)
    {
        if (!std::isfinite(from) || !std::isfinite(to) || from < 1 || to < 1 || from == to)
            return frame;
        return frames::fromSeconds(double(frame) / from, to).value_or(frame);
    }
};

} // namespace oryn
