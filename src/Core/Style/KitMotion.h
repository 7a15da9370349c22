#pragma once

#include "Core/Style/KitAnimation.h"

namespace oryn {

/// One animated run of a number from `from` to `to`, as a pure function of the seconds
/// since it started; nothing here reads a clock, so callers and tests pick the time.
///
/// A spring may start with a speed (units per second), which is how a reversed
/// transition keeps moving smoothly; timing curves ignore it. Invalid parameters (a
/// duration or response that is not positive and finite) make the run end at once.
class KitMotion {
public:
    /// Within this distance of `to` (for good) a run counts as settled.
    static constexpr double kSettleTolerance = 1e-3;

    /// A run that is already over, resting at `value`.
    static KitMotion atRest(double value);

    KitMotion(double from, double to, double velocity, const KitAnimation& animation);

    /// The value `seconds` after the start; exactly `to` from settleTime() on.
    double valueAt(double seconds) const;
    /// The speed in units per second at `seconds`; 0 once settled.
    double velocityAt(double seconds) const;
    /// Seconds from the start until the value stays within kSettleTolerance of `to`.
    double settleTime() const { return m_settle; }
    double from() const { return m_from; }
    double to() const { return m_to; }

private:
    KitMotion() = default;
    double rawValue(double t) const;
    double rawVelocity(double t) const;
    double springEnvelope(double t) const;
    void computeSettleTime();

    double m_from = 0;
    double m_to = 0;
    double m_velocity = 0;
    KitAnimation m_animation;
    bool m_instant = true;
    double m_settle = 0;
};

} // namespace oryn
