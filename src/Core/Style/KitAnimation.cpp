/*
 * Builds animation descriptions by filling in the fields their kind of curve uses; the named
 * presets are fixed calls to the same factories.
 */
#include "Core/Style/KitAnimation.h"

namespace oryn {

namespace {

KitAnimation timed(KitAnimation::Curve curve, double seconds)
{
    // The spring fields keep their defaults, so equal curves and durations compare equal.
    KitAnimation a;
    a.curve = curve;
    a.duration = seconds;
    return a;
}

} // namespace

KitAnimation KitAnimation::linear(double seconds)
{
    return timed(Curve::linear, seconds);
}
KitAnimation KitAnimation::easeIn(double seconds)
{
    return timed(Curve::easeIn, seconds);
}
KitAnimation KitAnimation::easeOut(double seconds)
{
    return timed(Curve::easeOut, seconds);
}
KitAnimation KitAnimation::easeInOut(double seconds)
{
    return timed(Curve::easeInOut, seconds);
}

KitAnimation KitAnimation::spring(double response, double dampingFraction)
{
    // The duration stays at its default and has no meaning for a spring.
    KitAnimation a;
    a.curve = Curve::spring;
    a.response = response;
    a.dampingFraction = dampingFraction;
    return a;
}

KitAnimation KitAnimation::standard()
{
    return easeInOut(0.35);
}

KitAnimation KitAnimation::panelToggle()
{
    return spring(0.3, 0.825);
}

} // namespace oryn
