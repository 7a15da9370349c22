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
    case KitAnimation::Curve::easeIn: return {0.42, 0, 1, 1};
    case KitAnimation::Curve::easeOut: return {0, 0, 0.58, 1};
    case KitAnimation::Curve::easeInOut: return {0.42, 0, 0.58, 1};
    case KitAnimation::Curve::linear:
    case KitAnimation::Curve::spring: break;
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

bool usable(double v)
{
    return std::isfinite(v) && v > 0;
}

// Damping so close to 1 behaves as critical damping (the underdamped formula divides
// by the damped frequency, which goes to 0 there).
constexpr double kCriticalBand = 1e-6;
// A spring never takes longer than this to be declared settled, whatever its damping.
constexpr double kLongestSpring = 30;

// The displacement from the target of a damped harmonic oscillator that starts at `d0`
// with speed `v0`, in whichever of its three forms the damping calls for.
struct Oscillator {
    enum class Form { underdamped, critical, overdamped };
    Form form = Form::critical;
    double w0 = 0; ///< undamped angular frequency
    double d0 = 0;
    double v0 = 0;
    double decay = 0; ///< underdamped: e^(-decay t) (d0 cos(wd t) + b sin(wd t))
    double wd = 0;
    double b = 0;
    double r1 = 0; ///< overdamped: c1 e^(r1 t) + c2 e^(r2 t)
    double r2 = 0;
    double c1 = 0;
    double c2 = 0;
};

Oscillator oscillator(const KitAnimation& spring, double d0, double v0)
{
    Oscillator o;
    o.w0 = 2 * std::numbers::pi / spring.response;
    o.d0 = d0;
    o.v0 = v0;
    const double z = spring.dampingFraction;
    if (z < 1 - kCriticalBand) {
        o.form = Oscillator::Form::underdamped;
        o.wd = o.w0 * std::sqrt(1 - z * z);
        o.decay = z * o.w0;
        o.b = (v0 + o.decay * d0) / o.wd;
    } else if (z > 1 + kCriticalBand) {
        o.form = Oscillator::Form::overdamped;
        const double root = std::sqrt(z * z - 1);
        o.r1 = -o.w0 * (z - root);
        o.r2 = -o.w0 * (z + root);
        o.c2 = (v0 - o.r1 * d0) / (o.r2 - o.r1);
        o.c1 = d0 - o.c2;
    }
    return o;
}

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
    const Oscillator o = oscillator(m_animation, m_from - m_to, m_velocity);
    double d = 0;
    switch (o.form) {
    case Oscillator::Form::underdamped:
        d = std::exp(-o.decay * t) * (o.d0 * std::cos(o.wd * t) + o.b * std::sin(o.wd * t));
        break;
    case Oscillator::Form::critical: d = std::exp(-o.w0 * t) * (o.d0 + (o.v0 + o.w0 * o.d0) * t); break;
    case Oscillator::Form::overdamped: d = o.c1 * std::exp(o.r1 * t) + o.c2 * std::exp(o.r2 * t); break;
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
    const Oscillator o = oscillator(m_animation, m_from - m_to, m_velocity);
    switch (o.form) {
    case Oscillator::Form::underdamped:
        return std::exp(-o.decay * t)
            * (o.v0 * std::cos(o.wd * t) - (o.decay * o.b + o.wd * o.d0) * std::sin(o.wd * t));
    case Oscillator::Form::critical: return std::exp(-o.w0 * t) * (o.v0 - o.w0 * (o.v0 + o.w0 * o.d0) * t);
    case Oscillator::Form::overdamped: break;
    }
    return o.c1 * o.r1 * std::exp(o.r1 * t) + o.c2 * o.r2 * std::exp(o.r2 * t);
}

// An upper bound of |displacement| at `t` that only falls once it has peaked, so the
// first time it drops under the tolerance after its peak the run stays settled.
double KitMotion::springEnvelope(double t) const
{
    const Oscillator o = oscillator(m_animation, m_from - m_to, m_velocity);
    switch (o.form) {
    case Oscillator::Form::underdamped: return std::exp(-o.decay * t) * std::hypot(o.d0, o.b);
    case Oscillator::Form::critical: return std::exp(-o.w0 * t) * (std::abs(o.d0) + std::abs(o.v0 + o.w0 * o.d0) * t);
    case Oscillator::Form::overdamped: break;
    }
    return std::abs(o.c1) * std::exp(o.r1 * t) + std::abs(o.c2) * std::exp(o.r2 * t);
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
