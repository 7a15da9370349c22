#pragma once

#include "Core/Engine/FrameMath.h"
#include "Core/Models/Media/MediaAsset.h"

#include <optional>

namespace oryn {

/// The length of a media asset in frames of a timeline at `rate`: its frame count
/// at its own rate, converted; none when the asset has no usable length.
struct PanelAssetLength {
    static std::optional<qint64> of(const MediaAsset& asset, double rate)
    {
        if (asset.durationFrames <= 0)
            return std::nullopt;
        if (!(asset.frameRate > 0) || asset.frameRate == rate)
            return asset.durationFrames;
        const auto frames = frames::fromSeconds(double(asset.durationFrames) / asset.frameRate, rate);
        if (!frames || *frames <= 0)
            return std::nullopt;
        return *frames;
    }
};

} // namespace oryn
