#include "TimelineCanvas/CanvasMotion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace oryn {
namespace {

struct FollowCase {
    const char* name;
    qint64 frame;
    bool playing;
    std::optional<QPointF> expected;
};

TEST(CanvasMotion, FollowsOnlyWhilePlayingOnEveryFifteenthFrame)
{
    // 4 points per frame, lanes 500 high, a 400 x 300 view.
    const FollowCase cases[] = {
        {"paused", 300, false, std::nullopt},
        {"between steps", 301, true, std::nullopt},
        {"step: playhead at the trailing edge, lanes centred", 300, true, QPointF(300 * 4 + 0.5 - 400, 250 - 150)},
        {"start of the timeline", 0, true, QPointF(0.5 - 400, 100)},
    };
    for (const FollowCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto target = CanvasMotion::followScrollTarget(c.frame, c.playing, 4, 500, QSizeF(400, 300));
        ASSERT_EQ(target.has_value(), c.expected.has_value());
        if (target) {
            EXPECT_DOUBLE_EQ(target->x(), c.expected->x());
            EXPECT_DOUBLE_EQ(target->y(), c.expected->y());
        }
    }
    EXPECT_FALSE(CanvasMotion::followScrollTarget(30, true, 0, 500, QSizeF(400, 300)));
}

TEST(CanvasMotion, ScrollStepIsLinearAndHoldsItsEnd)
{
    const QPointF from(100, 40), to(500, 0);
    EXPECT_EQ(CanvasMotion::linearStep(from, to, 0, 250), from);
    EXPECT_EQ(CanvasMotion::linearStep(from, to, 125, 250), QPointF(300, 20));
    EXPECT_EQ(CanvasMotion::linearStep(from, to, 250, 250), to);
    EXPECT_EQ(CanvasMotion::linearStep(from, to, 900, 250), to);
    EXPECT_EQ(CanvasMotion::linearStep(from, to, -5, 250), from);
    EXPECT_EQ(CanvasMotion::linearStep(from, to, 0, 0), to);
}

TEST(CanvasMotion, GlowBreathesBetweenItsTwoOpacitiesAndBack)
{
    const struct {
        qint64 ms;
        double opacity;
    } cases[] = {{0, 0.04}, {300, 0.11}, {600, 0.18}, {900, 0.11}, {1200, 0.04}, {1800, 0.18}, {-600, 0.18}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ms);
        EXPECT_NEAR(CanvasMotion::glowOpacity(c.ms), c.opacity, 1e-9);
    }
    // Eased: slow at the ends, fast in the middle.
    EXPECT_LT(CanvasMotion::glowOpacity(60) - 0.04, (0.11 - 0.04) / 5);
}

TEST(CanvasMotion, PlayheadTintEasesInAQuarterSecondAndHolds)
{
    EXPECT_DOUBLE_EQ(CanvasMotion::playheadTintProgress(0), 0);
    EXPECT_NEAR(CanvasMotion::playheadTintProgress(125), 0.5, 1e-12);
    EXPECT_DOUBLE_EQ(CanvasMotion::playheadTintProgress(250), 1);
    EXPECT_DOUBLE_EQ(CanvasMotion::playheadTintProgress(5000), 1);
    EXPECT_DOUBLE_EQ(CanvasMotion::playheadTintProgress(-10), 0);
}

TEST(CanvasMotion, ShimmerCyclesEveryTwoSecondsWithoutReversing)
{
    EXPECT_DOUBLE_EQ(CanvasMotion::shimmerPhase(0), 0);
    EXPECT_DOUBLE_EQ(CanvasMotion::shimmerPhase(1000), 0.5);
    EXPECT_DOUBLE_EQ(CanvasMotion::shimmerPhase(1999), 0.9995);
    EXPECT_DOUBLE_EQ(CanvasMotion::shimmerPhase(2000), 0);
    EXPECT_DOUBLE_EQ(CanvasMotion::shimmerPhase(5500), 0.75);
    EXPECT_DOUBLE_EQ(CanvasMotion::shimmerPhase(-500), 0.75);
    // The outline pulses from 45 % at the cycle's ends to 90 % in its middle.
    EXPECT_DOUBLE_EQ(CanvasMotion::aiOutlineOpacity(0), 0.45);
    EXPECT_NEAR(CanvasMotion::aiOutlineOpacity(0.5), 0.9, 1e-12);
    EXPECT_NEAR(CanvasMotion::aiOutlineOpacity(1), 0.45, 1e-12);
    EXPECT_NEAR(CanvasMotion::aiOutlineOpacity(0.25), 0.45 + 0.45 * std::sqrt(0.5), 1e-12);
}

} // namespace
} // namespace oryn
