/*
 * Checks the layer fade at hand-picked times, so no real clock or waiting is involved. Each test
 * sets a starting state with reset, announces a new state and its start time with update, and then
 * samples opacity, layers and settledness at later times.
 */
#include "Media/Viewer/ViewerLayerFade.h"

#include <gtest/gtest.h>

namespace oryn {
namespace {

TEST(ViewerLayerFadeTest, ShowingFadesInOverItsDurationAndHidingFadesOutWithTheLastKey)
{
    ViewerLayerFade fade(0.15);
    fade.reset(false);
    EXPECT_TRUE(fade.layersAt(0).isEmpty());

    fade.update(true, QStringLiteral("2.39:1"), 1.0);
    EXPECT_DOUBLE_EQ(fade.opacityAt(1.0), 0.0);
    // Halfway through the 0.15 fade. The band from 0.3 to 0.7 accepts a linear ramp as well as a
    // symmetric eased one.
    const double mid = fade.opacityAt(1.075);
    EXPECT_GT(mid, 0.3);
    EXPECT_LT(mid, 0.7);
    EXPECT_FALSE(fade.isSettled(1.1));
    EXPECT_DOUBLE_EQ(fade.opacityAt(1.15), 1.0);
    EXPECT_TRUE(fade.isSettled(1.15));

    // Hidden: the guide keeps drawing its ratio while it fades away.
    fade.update(false, {}, 2.0);
    // The update passed an empty key, so the key seen here must come from the layer that was
    // showing before.
    const auto leaving = fade.layersAt(2.05);
    ASSERT_EQ(leaving.size(), 1);
    EXPECT_EQ(leaving[0].key, QStringLiteral("2.39:1"));
    EXPECT_LT(leaving[0].opacity, 1.0);
    EXPECT_TRUE(fade.layersAt(2.15).isEmpty());
}

TEST(ViewerLayerFadeTest, ANewKeyCrossFadesOverTheOldOne)
{
    ViewerLayerFade fade(0.25);
    fade.reset(true, QStringLiteral("Clip A"));
    fade.update(true, QStringLiteral("Clip B"), 10.0);
    const auto during = fade.layersAt(10.125);
    ASSERT_EQ(during.size(), 2);
    EXPECT_EQ(during[0].key, QStringLiteral("Clip A"));
    EXPECT_EQ(during[1].key, QStringLiteral("Clip B"));
    // The weights of the old and new layer add up to 1, so total strength stays constant during
    // the change.
    EXPECT_NEAR(during[0].opacity + during[1].opacity, 1.0, 1e-9);
    const auto after = fade.layersAt(10.25);
    ASSERT_EQ(after.size(), 1);
    EXPECT_EQ(after[0].key, QStringLiteral("Clip B"));
    EXPECT_DOUBLE_EQ(after[0].opacity, 1.0);
}

TEST(ViewerLayerFadeTest, TurningBackMidwayStartsFromWhereTheLayerIs)
{
    ViewerLayerFade fade(0.2);
    fade.reset(false, QStringLiteral("grid"));
    fade.update(true, QStringLiteral("grid"), 0.0);
    const double reached = fade.opacityAt(0.1);
    fade.update(false, QStringLiteral("grid"), 0.1);
    EXPECT_NEAR(fade.opacityAt(0.1), reached, 1e-9);
    // The way out starts at the opacity already reached, without a jump to 1, and is over by 0.3,
    // one full duration of 0.2 after the turn.
    EXPECT_LT(fade.opacityAt(0.2), reached);
    EXPECT_DOUBLE_EQ(fade.opacityAt(0.3), 0.0);
    // Repeating the same state starts nothing new.
    fade.update(false, QStringLiteral("grid"), 0.3);
    EXPECT_TRUE(fade.isSettled(0.3));
}

} // namespace
} // namespace oryn
