/*
 * Maps speed to a height through a base-2 logarithm, so each doubling moves a dot by the same
 * distance, and places keyframes across the graph in proportion to their offset.
 */
#include "Core/Store/Inspector/RetimerGraphGeometry.h"

#include <algorithm>
#include <cmath>

namespace oryn::RetimerGraphGeometry {

namespace {

// Equal margins lie above and below the plot: at height 200 it spans 15 to 185, with velocity 1 at
// 100.
constexpr double kTop = 0.075;
constexpr double kPlot = 0.85;

} // namespace

double heightFraction(double velocity)
{
    if (std::isnan(velocity))
        velocity = 0;
    if (velocity >= 32)
        return 0;
    return 1 - (std::log2(std::max(velocity, 0.0625)) / 5 + 1) / 2;
}

double referenceY(double height)
{
    return kTop * height + 0.5 * kPlot * height;
}

QList<QPointF> points(const QList<SpeedKeyframe>& keyframes, double clipDuration, QSizeF size)
{
    // Written as a negated comparison so that a NaN duration is refused too.
    if (!(clipDuration >= 1) || keyframes.isEmpty())
        return {};
    QList<SpeedKeyframe> sorted = keyframes;
    std::stable_sort(sorted.begin(), sorted.end(), [](const SpeedKeyframe& a, const SpeedKeyframe& b) {
        return a.timelineOffset < b.timelineOffset;
    });
    QList<QPointF> out;
    out.reserve(sorted.size());
    for (const SpeedKeyframe& k : sorted)
        out.append({size.width() * double(k.timelineOffset) / clipDuration,
                    kTop * size.height() + kPlot * size.height() * heightFraction(k.velocity)});
    return out;
}

Pace pace(double velocity)
{
    if (velocity < 0.99)
        return Pace::slower;
    if (velocity > 1.01)
        return Pace::faster;
    return Pace::normal;
}

} // namespace oryn::RetimerGraphGeometry
