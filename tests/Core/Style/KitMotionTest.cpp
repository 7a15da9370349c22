/*
 * Checks spring and eased motion between two values, and how a transition turns progress into a
 * panel's look. A KitAnimation holds a curve and its parameters; a KitMotion binds it to a start,
 * a target and a starting speed, then answers for value, speed and settling time. Times are passed
 * in as seconds, so no clock or event loop takes part. PanelTransition is tested apart from them,
 * with progress values given by hand.
 */
#include "Core/Style/KitMotion.h"
#include "Core/Style/KitAnimation.h"
#include "Core/Style/PanelTransition.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace oryn {
namespace {

// Reference values below come from the closed-form damped oscillator and the cubic
// Bézier curves, worked out independently of this code.

TEST(KitMotion, PanelToggleSpringFollowsItsResponseAndDamping)
{
    const KitAnimation toggle = KitAnimation::panelToggle();
    EXPECT_EQ(toggle.curve, KitAnimation::Curve::spring);
    EXPECT_DOUBLE_EQ(toggle.response, 0.3);
    EXPECT_DOUBLE_EQ(toggle.dampingFraction, 0.825);

    // The arguments are start, target, starting speed and animation. Response 0.3 gives a natural
    // frequency of 2π/0.3 ≈ 20.94 rad/s; damping 0.825 lowers it to 20.94 × √(1 − 0.825²) ≈ 11.84,
    // so half a swing lasts π/11.84 ≈ 0.2654 s.
    const KitMotion in(0, 1, 0, toggle);
    struct Sample {
        double seconds;
        double value;
    };
    const Sample samples[] = {
        {0.0, 0.0},      {0.05, 0.306921},      {0.1, 0.692761},
        {0.2, 0.990343}, {0.2654244, 1.010191}, // the overshoot peak, half a damped period in
        {0.3, 1.008402},
    };
    for (const Sample& s : samples)
        EXPECT_NEAR(in.valueAt(s.seconds), s.value, 1e-5) << s.seconds;
    EXPECT_NEAR(in.velocityAt(0.2654244), 0.0, 1e-4);

    // Settled once the swing stays within the tolerance: about 0.433 s for this spring.
    EXPECT_NEAR(in.settleTime(), 0.4328, 0.002);
    EXPECT_NEAR(in.valueAt(in.settleTime() - 0.001), 1.0, 2 * KitMotion::kSettleTolerance);
    // A millisecond earlier nearness is enough, but here equality is exact: at the settle time the
    // motion gives the target itself and speed zero, not a last small remainder of the decaying
    // formula.
    EXPECT_EQ(in.valueAt(in.settleTime()), 1.0);
    EXPECT_EQ(in.velocityAt(in.settleTime()), 0.0);

    // Leaving mirrors entering.
    const KitMotion out(1, 0, 0, toggle);
    EXPECT_NEAR(out.valueAt(0.1), 1 - 0.692761, 1e-5);
    EXPECT_NEAR(out.valueAt(0.2654244), -0.010191, 1e-5);
}

TEST(KitMotion, TimingCurvesTable)
{
    struct Case {
        KitAnimation animation;
        double fraction;
        double value;
    };
    // easeIn at half time is written as 1 − 0.684643 because its curve is easeOut turned end for
    // end.
    const Case cases[] = {
        {KitAnimation::linear(0.2), 0.25, 0.25},         {KitAnimation::easeInOut(0.35), 0.25, 0.129162},
        {KitAnimation::easeInOut(0.35), 0.5, 0.5},       {KitAnimation::easeInOut(0.35), 0.75, 0.870838},
        {KitAnimation::easeOut(0.14), 0.25, 0.378138},   {KitAnimation::easeOut(0.14), 0.5, 0.684643},
        {KitAnimation::easeIn(0.25), 0.5, 1 - 0.684643},
    };
    for (const Case& c : cases) {
        const KitMotion m(10, 20, 0, c.animation);
        // Scales the curve's fraction to the run from 10 to 20: easeInOut at a quarter of its time
        // gives 10 + 10 × 0.129162 = 11.29162.
        EXPECT_NEAR(m.valueAt(c.fraction * c.animation.duration), 10 + 10 * c.value, 1e-5)
            << c.animation.duration << " at " << c.fraction;
        EXPECT_EQ(m.valueAt(0), 10.0);
        EXPECT_EQ(m.valueAt(c.animation.duration), 20.0);
        EXPECT_EQ(m.settleTime(), c.animation.duration);
    }
    EXPECT_EQ(KitAnimation::standard(), KitAnimation::easeInOut(0.35));
}

// A reversed transition starts a new run where the old one was, at its speed.
TEST(KitMotion, ReversalContinuesFromThePositionAndSpeedItWasAt)
{
    const KitMotion in(0, 1, 0, KitAnimation::panelToggle());
    const double p = in.valueAt(0.08);
    const double v = in.velocityAt(0.08);
    // Guards the checks below: without a clear upward speed at the moment of reversal, nothing
    // would be carried over. Here p is about 0.556 and v about 7.5 per second.
    ASSERT_GT(v, 1.0);
    const KitMotion back(p, 0, v, KitAnimation::panelToggle());
    EXPECT_DOUBLE_EQ(back.valueAt(0), p);
    EXPECT_NEAR(back.velocityAt(0), v, 1e-9);
    // In 0.01 s the speed alone would add 0.075; the pull back towards 0 takes away about 0.025,
    // so the value still ends higher than p.
    EXPECT_GT(back.valueAt(0.01), p); // still moving up for a moment
    EXPECT_EQ(back.valueAt(back.settleTime()), 0.0);
}

// Critical and heavier damping arrive without passing the target.
TEST(KitMotion, DampedSpringsDoNotOvershoot)
{
    // At damping 1 the damped frequency becomes zero and above 1 its square root has no real
    // value, so these springs need other formulas than the swinging one.
    for (double damping : {1.0, 1.5, 3.0}) {
        const KitMotion m(0, 1, 0, KitAnimation::spring(0.5, damping));
        double previous = 0;
        for (double t = 0.01; t < m.settleTime(); t += 0.01) {
            const double value = m.valueAt(t);
            EXPECT_LE(value, 1.0) << damping;
            EXPECT_GE(value, previous) << damping;
            previous = value;
        }
        // Shows that the loop above really took samples: a motion that settled at once would pass
        // it without a single check.
        EXPECT_GT(m.settleTime(), 0.3) << damping;
        EXPECT_EQ(m.valueAt(m.settleTime()), 1.0);
    }
}

TEST(KitMotion, UnusableParametersEndAtOnce)
{
    // Comparisons with NaN are false, so a plain "duration <= 0" test would let it through; it
    // needs a case of its own.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const KitAnimation bad[] = {
        KitAnimation::easeInOut(0),     KitAnimation::easeInOut(-1),    KitAnimation::easeInOut(nan),
        KitAnimation::spring(0, 0.8),   KitAnimation::spring(nan, 0.8), KitAnimation::spring(inf, 0.8),
        KitAnimation::spring(0.3, nan),
    };
    for (const KitAnimation& a : bad) {
        const KitMotion m(0, 1, 0, a);
        EXPECT_EQ(m.settleTime(), 0.0);
        EXPECT_EQ(m.valueAt(0), 1.0);
        EXPECT_EQ(m.velocityAt(0), 0.0);
    }
    // An undamped spring would never rest; it is still declared settled in bounded time.
    const KitMotion undamped(0, 1, 0, KitAnimation::spring(0.3, 0));
    EXPECT_LE(undamped.settleTime(), 30.0);
    EXPECT_EQ(undamped.valueAt(undamped.settleTime()), 1.0);
    // A start that is not a number starts at the target.
    EXPECT_EQ(KitMotion(nan, 1, inf, KitAnimation::panelToggle()).valueAt(0.05), 1.0);
    EXPECT_EQ(KitMotion::atRest(0.5).valueAt(100), 0.5);
}

TEST(PanelTransition, LooksAlongTheWay)
{
    struct Case {
        PanelTransition transition;
        double progress;
        // The expected looks are filled by position: scale, anchor, shift, opacity.
        PanelTransition::Look look;
    };
    const QPointF centre(0.5, 0.5);
    const QPointF topCentre(0.5, 0);
    const Case cases[] = {
        {PanelTransition::standard(), 0, {0.9, centre, {}, 0}},
        {PanelTransition::standard(), 0.5, {0.95, centre, {}, 0.5}},
        {PanelTransition::standard(), 1, {1, centre, {}, 1}},
        // A spring's overshoot grows the panel a little while the opacity stays full.
        {PanelTransition::standard(), 1.01, {1.001, centre, {}, 1}},
        {PanelTransition::standard(), -0.01, {0.899, centre, {}, 0}},
        {PanelTransition::popFromTop(), 0, {0.92, topCentre, {}, 0}},
        {PanelTransition::popFromTop(), 0.5, {0.96, topCentre, {}, 0.5}},
        {PanelTransition::fadeOnly(), 0.25, {1, centre, {}, 0.25}},
        {PanelTransition::slideFromBottom(), 0, {1, centre, {0, 1}, 0}},
        {PanelTransition::slideFromBottom(), 0.75, {1, centre, {0, 0.25}, 0.75}},
    };
    for (const Case& c : cases) {
        const PanelTransition::Look look = c.transition.lookAt(c.progress);
        // Scale follows progress past both ends while opacity is held within 0 and 1: at 1.01 the
        // standard scale is 0.9 + 0.1 × 1.01 = 1.001, at −0.01 it is 0.899.
        EXPECT_NEAR(look.scale, c.look.scale, 1e-12) << c.progress;
        EXPECT_NEAR(look.opacity, c.look.opacity, 1e-12) << c.progress;
        EXPECT_EQ(look.anchor, c.look.anchor) << c.progress;
        EXPECT_NEAR(look.shift.y(), c.look.shift.y(), 1e-12) << c.progress;
        EXPECT_EQ(look.shift.x(), 0.0);
    }
    // Progress that is not a number gives the default look, so no NaN reaches the scale or the
    // shift.
    EXPECT_EQ(PanelTransition::standard().lookAt(std::numeric_limits<double>::quiet_NaN()), PanelTransition::Look{});
}

} // namespace
} // namespace oryn
