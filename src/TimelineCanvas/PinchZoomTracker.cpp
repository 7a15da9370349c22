#include "TimelineCanvas/PinchZoomTracker.h"

#include <cmath>

namespace oryn {

double PinchZoomTracker::change(double magnification)
{
    if (!std::isfinite(magnification) || magnification <= 0)
        return 1.0;
    const double ratio = magnification / m_lastScale;
    m_lastScale = magnification;
    return ratio;
}

} // namespace oryn
