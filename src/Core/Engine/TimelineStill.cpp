/*
 * Renders one picture of the storyline at a given time, by finding the clip under that time and
 * decoding the matching moment of its source file. Connected clips are not drawn, and a gap, a
 * missing asset or a failed decode gives nothing.
 */
#include "Core/Engine/TimelineStill.h"

#include "Core/Models/MediaAsset.h"
#include "Core/Models/Timeline.h"
#include "Platform/Media/VideoFrameGenerator.h"

#include <cmath>

namespace oryn::TimelineStill {

std::optional<QImage> render(const Timeline& timeline, const QHash<QString, MediaAsset>& assets, double timeSeconds,
                             QSize maximumSize)
{
    const double r = std::isfinite(timeline.frameRate) ? std::max(timeline.frameRate, 1.0) : 1.0;
    const double at = timeSeconds * r;
    if (!std::isfinite(at))
        return std::nullopt;
    // Clamped before the cast, since converting a double outside the qint64 range is undefined.
    const qint64 f = qint64(std::trunc(std::clamp(at, -9e15, 9e15)));
    const Clip* covering = nullptr;
    for (const Clip& c : timeline.primaryStoryline)
        if (c.type != NLEClipType::gap && c.timelineStartFrame <= f && f < c.timelineStartFrame + c.durationFrames) {
            covering = &c;
            break;
        }
    if (!covering || !covering->assetId)
        return std::nullopt;
    const auto asset = assets.constFind(*covering->assetId);
    if (asset == assets.cend() || asset->filePath.isEmpty())
        return std::nullopt;
    // Timeline time less the clip's start plus its source in-point: at rate 24, 3 s in a clip
    // starting at frame 48 with in-point 24 reads source second 3 - 2 + 1 = 2.
    const double s =
        std::max(0.0, timeSeconds - double(covering->timelineStartFrame) / r + double(covering->sourceInFrame) / r);
    auto generator = VideoFrameGenerator::open(asset->filePath);
    if (!generator)
        return std::nullopt;
    (*generator)->setMaximumSize(maximumSize);
    (*generator)->setAppliesPreferredTransform(true);
    (*generator)->setTolerance(MediaTime(300, 600), MediaTime(300, 600));
    auto image = (*generator)->copyImage(MediaTime::fromSeconds(s, 600));
    if (!image || image->isNull())
        return std::nullopt;
    return std::move(*image);
}

} // namespace oryn::TimelineStill
