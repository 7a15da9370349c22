/*
 * Treats hues as directions: mean adds weighted unit vectors and reads the angle of their sum, and
 * distance is the size of the signed turn.
 */
#include "Core/Engine/Analysis/HueCircle.h"

#include <cmath>
#include <numbers>

namespace oryn::HueCircle {

double mean(const QList<double>& hues, const QList<double>& weights)
{
    if (hues.isEmpty())
        return 0;
    double total = 0;
    for (qsizetype i = 0; i < hues.size(); ++i)
        total += std::max(0.0, weights.value(i, 0.0));
    double x = 0, y = 0;
    for (qsizetype i = 0; i < hues.size(); ++i) {
        const double w = total > 0 ? std::max(0.0, weights.value(i, 0.0)) : 1.0;
        const double radians = hues[i] * std::numbers::pi / 180.0;
        x += w * std::cos(radians);
        y += w * std::sin(radians);
    }
    // Opposite hues of equal weight, such as 0 and 180, cancel out and leave no direction to read.
    if (std::abs(x) < 1e-12 && std::abs(y) < 1e-12)
        return 0;
    double degrees = std::atan2(y, x) * 180.0 / std::numbers::pi;
    if (degrees < 0)
        degrees += 360.0;
    // Round off the last bits of the trigonometry so a mean of whole hues stays whole.
    degrees = std::round(degrees * 1e9) / 1e9;
    return degrees >= 360.0 ? 0.0 : degrees;
}

double distance(double a, double b)
{
    return std::abs(turn(a, b));
}

double turn(double from, double to)
{
    // The remainder lies within one full circle, so one correction is enough: 350 to 10 gives
    // -340, then 20. An exact half turn comes out as +180.
    double d = std::fmod(to - from, 360.0);
    if (d > 180.0)
        d -= 360.0;
    else if (d <= -180.0)
        d += 360.0;
    return d;
}

} // namespace oryn::HueCircle
