/*
 * Turns a source range and speed into programme seconds: 4 seconds at speed 2 last 2, speed 0
 * lasts as long as the hold, and a negative speed gives 0.
 */
#include "Export/TimelineExportClip.h"

#include <algorithm>
#include <cmath>

namespace oryn {

double TimelineExportClip::programmeSeconds() const
{
    if (!std::isfinite(speed) || speed < 0)
        return 0.0;
    if (speed == 0.0)
        return std::isfinite(holdSeconds) ? std::max(0.0, holdSeconds) : 0.0;
    return std::max(0.0, sourceEnd - sourceStart) / speed;
}

} // namespace oryn
