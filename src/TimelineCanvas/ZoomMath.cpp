/*
 * Filters scroll and pinch input into signed zoom requests, turns a request's sign into one
 * bounded step, and shifts the scroll offset to match.
 */
#include "TimelineCanvas/ZoomMath.h"

#include <algorithm>
#include <cmath>

namespace oryn::ZoomMath {

std::optional<double> requestFromScroll(double dy)
{
    if (std::isfinite(dy) && std::abs(dy) > 0.5)
        return dy;
    return std::nullopt;
}

std::optional<double> requestFromMagnification(double m)
{
    if (std::isfinite(m) && std::abs(m) > 0.01)
        return m * 8;
    return std::nullopt;
}

double stepped(double pixelsPerFrame, double request)
{
    const double next = pixelsPerFrame * (request > 0 ? kStepFactor : 1.0 / kStepFactor);
    // Written negated so that NaN lands here too instead of reaching std::min.
    if (!(next > kMinPixelsPerFrame))
        return kMinPixelsPerFrame;
    return std::min(next, kMaxPixelsPerFrame);
}

Anchored anchoredAt(double oldPpf, double newPpf, double scrollX, double pointerX)
{
    if (!(oldPpf > 0) || !(newPpf > 0))
        return {newPpf, scrollX};
    // Scroll 100, pointer 50, zoom 1 to 2: frame 150, new scroll 250.
    const double frame = (scrollX + pointerX) / oldPpf;
    return {newPpf, std::max(0.0, frame * newPpf - pointerX)};
}

} // namespace oryn::ZoomMath
