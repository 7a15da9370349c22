// The velocity graph's geometry: a base-2 log scale from 1/16 to 32, points sorted by
// offset and mapped across the clip, and the pace thresholds of the dots.

#include "Core/Store/Inspector/RetimerGraphGeometry.h"

#include <gtest/gtest.h>

#include <limits>

namespace oryn {
namespace {

namespace G = RetimerGraphGeometry;

SpeedKeyframe key(qint64 offset, double velocity, const char* id)
{
    SpeedKeyframe k;
    k.id = QString::fromLatin1(id);
    k.timelineOffset = offset;
    k.velocity = velocity;
    return k;
}

TEST(RetimerVelocityGraph, VelocityMapsOnABaseTwoLogScale)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        double velocity;
        double fraction;
    } table[] = {
        {32, 0},     {1000, 0},
        {inf, 0},    {16, 0.1},
        {2, 0.4},    {1, 0.5},
        {0.5, 0.6},  {0.0625, 0.9},
        {0.01, 0.9}, {0, 0.9},
        {-3, 0.9},   {-inf, 0.9},
        {nan, 0.9},  {31.99, 0.1 * (1 - std::log2(31.99 / 16))},
    };
    for (const auto& row : table)
        EXPECT_NEAR(G::heightFraction(row.velocity), row.fraction, 1e-12) << row.velocity;
    EXPECT_DOUBLE_EQ(G::referenceY(200), 100);
}

TEST(RetimerVelocityGraph, PointsAreSortedAndMappedAcrossTheClip)
{
    const QSizeF size(200, 100);
    const QList<SpeedKeyframe> keys{key(50, 2, "b"), key(0, 1, "a"), key(50, 0.5, "c"), key(150, 32, "d"),
                                    key(-10, 1, "e")};
    const QList<QPointF> got = G::points(keys, 100, size);
    // x = W × offset / duration; y = 7.5 + 85 × fraction
    const QList<QPointF> expected{{-20, 50}, {0, 50}, {100, 7.5 + 85 * 0.4}, {100, 7.5 + 85 * 0.6}, {300, 7.5}};
    ASSERT_EQ(got.size(), expected.size());
    for (qsizetype i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].x(), expected[i].x(), 1e-9) << i;
        EXPECT_NEAR(got[i].y(), expected[i].y(), 1e-9) << i;
    }
    EXPECT_TRUE(G::points({}, 100, size).isEmpty());
    EXPECT_TRUE(G::points(keys, 0.5, size).isEmpty());
    EXPECT_TRUE(G::points(keys, std::numeric_limits<double>::quiet_NaN(), size).isEmpty());
}

TEST(RetimerVelocityGraph, DotsShowThePace)
{
    const struct {
        double velocity;
        G::Pace pace;
    } table[] = {{0, G::Pace::slower},    {0.989, G::Pace::slower}, {0.99, G::Pace::normal}, {1, G::Pace::normal},
                 {1.01, G::Pace::normal}, {1.011, G::Pace::faster}, {32, G::Pace::faster}};
    for (const auto& row : table)
        EXPECT_EQ(G::pace(row.velocity), row.pace) << row.velocity;
}

} // namespace
} // namespace oryn
