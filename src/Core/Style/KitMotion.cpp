#include "Core/Style/KitMotion.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace oryn {

namespace {

// The usual cubic Bézier timing curves, from (0, 0) to (1, 1).
struct Bezier {
    double x1, y1, x2, y2;
};

Bezier bezierFor(KitAnimation::Curve curve)
{
    switch (curve) {
    case KitAnimation::Curve::easeIn:
        return {0.42, 0, 1, 1};
    case KitAnimation::Curve::easeOut:
        return {0, 0, 0.58, 1};
    case KitAnimation::Curve::easeInOut:
        return {0.42, 0, 0.58, 1};
    case KitAnimation::Curve::linear:
    case KitAnimation::Curve::spring:
        break;
    }
    return {1.0 / 3, 1.0 / 3, 2.0 / 3, 2.0 / 3};
}

double cubic(double a, double b, double s)
{
    const double r = 1 - s;
    return 3 * r * r * s * a + 3 * r * s * s * b + s * s * s;
}

double cubicSlope(double a, double b, double s)
{
    const double r = 1 - s;
    return 3 * r * r * a + 6 * r * s * (b - a) + 3 * s * s * (1 - b);
}

// The curve parameter whose x is `x`. x(s) rises monotonically for these control
// points, so bisection always finds it; Newton steps first make it quick.
double parameterFor(const Bezier& c, double x)
{
    double s = x;
    for (int i = 0; i < 8; ++i) {
        const double err = cubic(c.x1, c.x2, s) - x;
        if (std::abs(err) < 1e-12)
            return s;
        const double slope = cubicSlope(c.x1, c.x2, s);
        if (std::abs(slope) < 1e-9)
            break;
        s -= err / slope;
        if (s < 0 || s > 1)
            break;
    }
    double lo = 0;
    double hi = 1;
    s = x;
    for (int i = 0; i < 60; ++i) {
        if (cubic(c.x1, c.x2, s) < x)
            lo = s;
        else
            hi = s;
        s = (lo + hi) / 2;
    }
    return s;
}

bool usable(double v) { return std::isfinite(v) && v > 0; }

// Damping so close to 1 behaves as critical damping (the underdamped formula divides
// by the damped frequency, which goes to 0 there).
constexpr double kCriticalBand = 1e-6;
// A spring never takes longer than this to be declared settled, whatever its damping.
constexpr double kLongestSpring = 30;

} // namespace

KitMotion KitMotion::atRest(double value)
{
    KitMotion m;
    m.m_from = value;
    m.m_to = value;
    return m;
}

KitMotion::KitMotion(double from, double to, double velocity, const KitAnimation& animation)
    : m_from(std::isfinite(from) ? from : to)
    , m_to(to)
    , m_velocity(std::isfinite(velocity) ? velocity : 0)
    , m_animation(animation)
{
    if (animation.curve == KitAnimation::Curve::spring) {
        m_instant = !usable(animation.response) || !std::isfinite(animation.dampingFraction);
        // No damping at all would swing for ever; the weakest damping kept is tiny but real.
        m_animation.dampingFraction = std::max(animation.dampingFraction, 1e-3);
    } else {
        m_instant = !usable(animation.duration);
    }
    computeSettleTime();
}

double KitMotion::valueAt(double seconds) const
{
    if (m_instant || !(seconds < m_settle))
        return m_to;
    return rawValue(std::max(0.0, seconds));
}

double KitMotion::velocityAt(double seconds) const
{
    if (m_instant || !(seconds < m_settle))
        return 0;
    return rawVelocity(std::max(0.0, seconds));
}

double KitMotion::rawValue(double t) const
{
    const KitAnimation& a = m_animation;
    if (a.curve != KitAnimation::Curve::spring) {
        const double u = std::clamp(t / a.duration, 0.0, 1.0);
        const Bezier c = bezierFor(a.curve);
        const double eased = a.curve == KitAnimation::Curve::linear ? u : cubic(c.y1, c.y2, parameterFor(c, u));
        return m_from + (m_to - m_from) * eased;
    }
    // The displacement from the target follows a damped harmonic oscillator.
    const double w0 = 2 * std::numbers::pi / a.response;
    const double z = a.dampingFraction;
    const double d0 = m_from - m_to;
    const double v0 = m_velocity;
    double d = 0;
    if (z < 1 - kCriticalBand) {
        const double wd = w0 * std::sqrt(1 - z * z);
        const double decay = z * w0;
        d = std::exp(-decay * t) * (d0 * std::cos(wd * t) + (v0 + decay * d0) / wd * std::sin(wd * t));
    } else if (z <= 1 + kCriticalBand) {
        d = std::exp(-w0 * t) * (d0 + (v0 + w0 * d0) * t);
    } else {
        const double root = std::sqrt(z * z - 1);
        const double r1 = -w0 * (z - root);
        const double r2 = -w0 * (z + root);
        const double c2 = (v0 - r1 * d0) / (r2 - r1);
        const double c1 = d0 - c2;
        d = c1 * std::exp(r1 * t) + c2 * std::exp(r2 * t);
    }
    return m_to + d;
}

double KitMotion::rawVelocity(double t) const
{
    const KitAnimation& a = m_animation;
    if (a.curve != KitAnimation::Curve::spring) {
        // Timing curves: the slope of the eased value over time.
        const double u = std::clamp(t / a.duration, 0.0, 1.0);
        if (a.curve == KitAnimation::Curve::linear)
            return (m_to - m_from) / a.duration;
        const Bezier c = bezierFor(a.curve);
        const double s = parameterFor(c, u);
        const double dx = cubicSlope(c.x1, c.x2, s);
        const double dy = cubicSlope(c.y1, c.y2, s);
        return dx > 1e-9 ? (m_to - m_from) * dy / dx / a.duration : 0;
    }
    const double w0 = 2 * std::numbers::pi / a.response;
    const double z = a.dampingFraction;
    const double d0 = m_from - m_to;
    const double v0 = m_velocity;
    if (z < 1 - kCriticalBand) {
        const double wd = w0 * std::sqrt(1 - z * z);
        const double decay = z * w0;
        const double b = (v0 + decay * d0) / wd;
        return std::exp(-decay * t) * (v0 * std::cos(wd * t) - (decay * b + wd * d0) * std::sin(wd * t));
    }
    if (z <= 1 + kCriticalBand)
        return std::exp(-w0 * t) * (v0 - w0 * (v0 + w0 * d0) * t);
    const double root = std::sqrt(z * z - 1);
    const double r1 = -w0 * (z - root);
    const double r2 = -w0 * (z + root);
    const double c2 = (v0 - r1 * d0) / (r2 - r1);
    const double c1 = d0 - c2;
    return c1 * r1 * std::exp(r1 * t) + c2 * r2 * std::exp(r2 * t);
}

// An upper bound of |displacement| at `t` that only falls once it has peaked, so the
// first time it drops under the tolerance after its peak the run stays settled.
double KitMotion::springEnvelope(double t) const
{
    const double w0 = 2 * std::numbers::pi / m_animation.response;
    const double z = m_animation.dampingFraction;
    const double d0 = m_from - m_to;
    const double v0 = m_velocity;
    if (z < 1 - kCriticalBand) {
        const double wd = w0 * std::sqrt(1 - z * z);
        const double decay = z * w0;
        return std::exp(-decay * t) * std::hypot(d0, (v0 + decay * d0) / wd);
    }
    if (z <= 1 + kCriticalBand)
        return std::exp(-w0 * t) * (std::abs(d0) + std::abs(v0 + w0 * d0) * t);
    const double root = std::sqrt(z * z - 1);
    const double r1 = -w0 * (z - root);
    const double r2 = -w0 * (z + root);
    const double c2 = (v0 - r1 * d0) / (r2 - r1);
    const double c1 = d0 - c2;
    return std::abs(c1) * std::exp(r1 * t) + std::abs(c2) * std::exp(r2 * t);
}

void KitMotion::computeSettleTime()
{
    if (m_instant) {
        m_settle = 0;
        return;
    }
    if (m_animation.curve != KitAnimation::Curve::spring) {
        m_settle = m_animation.duration;
        return;
    }
    double previous = springEnvelope(0);
    if (previous <= kSettleTolerance && m_velocity == 0) {
        m_settle = 0;
        return;
    }
    // Walk the envelope in small steps; it is cheap and covers every damping case.
    const double step = std::max(m_animation.response / 1000, 1e-4);
    double t = 0;
    while (t < kLongestSpring) {
        const double next = springEnvelope(t + step);
        t += step;
        if (next <= kSettleTolerance && next <= previous)
            break;
        previous = next;
    }
    m_settle = std::min(t, kLongestSpring);
}

} // namespace oryn
