/*
 * Maps a clip's own frames to source frames, and finds the picture that a hold without media
 * freezes. Speed and direction are normalised in one place, sourceFrameAt applies them as a linear
 * mapping, and shownFrameMiddle snaps the result to the centre of a whole frame. heldPicture works
 * on timeline positions alone. No state is kept between calls.
 */
#include "Core/Engine/ClipRetiming.h"

#include <cmath>

namespace oryn {

namespace {

// Positions within this much of a frame boundary count as on it, as the
// compositor rounds them.
constexpr double kFrameSlack = 0.1;

bool hasMedia(const Clip& clip)
{
    return clip.type != NLEClipType::gap && clip.assetId.has_value() && !ClipRetiming::isHoldFrameGap(clip);
}

} // namespace

ClipRetiming ClipRetiming::of(const Clip& clip)
{
    ClipRetiming timing;
    timing.reversed = clip.details().reversed.value_or(false);
    timing.blendsFrames = !clip.details().retimeQuality || *clip.details().retimeQuality == QLatin1String("frame_blend")
        || *clip.details().retimeQuality == QLatin1String("optical_flow");
    if (clip.details().speed && std::isfinite(*clip.details().speed)) {
        timing.rate = std::abs(*clip.details().speed);
        timing.reversed = timing.reversed || *clip.details().speed < 0;
    }
    return timing;
}

bool ClipRetiming::isHoldFrameGap(const Clip& clip)
{
    return clip.type == NLEClipType::gap && clip.details().speed && *clip.details().speed == 0.0;
}

double ClipRetiming::sourceFrameAt(const Clip& clip, double clipFrame)
{
    const ClipRetiming timing = of(clip);
    const double in = double(clip.sourceInFrame);
    if (timing.isHold())
        return in;
    // Counts back from the end of the used range, so clip frame 0 gives the boundary after the
    // last source frame.
    if (timing.reversed)
        return in + (double(clip.durationFrames) - clipFrame) * timing.rate;
    return in + clipFrame * timing.rate;
}

double ClipRetiming::shownFrameMiddle(const Clip& clip, qint64 clipFrame)
{
    const ClipRetiming timing = of(clip);
    const double at = sourceFrameAt(clip, double(clipFrame));
    if (timing.isHold())
        return std::floor(at + kFrameSlack) + 0.5;
    // That boundary belongs to the frame before it: 4 frames from source 0 at rate 1 start at 4,
    // giving 3.5, the middle of frame 3.
    if (timing.reversed)
        return std::ceil(at - kFrameSlack) - 0.5;
    // The slack absorbs rounding: 2.9999 still picks frame 3, not frame 2.
    return std::floor(at + kFrameSlack) + 0.5;
}

std::optional<ClipRetiming::HeldPicture> ClipRetiming::heldPicture(const QList<Clip>& storyline, const Clip& hold)
{
    const qint64 p = hold.timelineStartFrame;
    const qint64 holdEnd = p + hold.durationFrames;
    // Separate passes make the preference independent of list order. The end is exclusive, so at a
    // cut the incoming clip wins.
    for (const Clip& c : storyline) {
        if (hasMedia(c) && c.timelineStartFrame <= p && p < c.timelineStartFrame + c.durationFrames)
            return HeldPicture{c, p - c.timelineStartFrame};
    }
    for (const Clip& c : storyline) {
        if (hasMedia(c) && c.durationFrames > 0 && c.timelineStartFrame == holdEnd)
            return HeldPicture{c, 0};
    }
    // With a clip over 0 to 100 and a hold at 100, this gives frame 99; the length check prevents
    // a frame of -1.
    for (const Clip& c : storyline) {
        if (hasMedia(c) && c.durationFrames > 0 && c.timelineStartFrame + c.durationFrames == p)
            return HeldPicture{c, c.durationFrames - 1};
    }
    return std::nullopt;
}

} // namespace oryn
