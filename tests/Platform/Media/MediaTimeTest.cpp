/*
 * Checks how MediaTime turns seconds into whole ticks of a timescale, and how times of different
 * timescales compare and convert, including invalid and overflowing ones.
 */
#include "Platform/Media/MediaTime.h"

#include <gtest/gtest.h>

namespace oryn {
namespace {

TEST(MediaTime, SecondsRoundHalfAwayFromZero)
{
    struct Case {
        double seconds;
        qint32 timescale;
        qint64 ticks;
    };
    // Ticks are seconds times timescale: 0.25 × 2 = 0.5 goes up to 1 and -0.25 down to -1, while
    // 0.4 falls to 0. Products beyond 64 bits stop at the limits.
    const Case cases[] = {
        {0.0, 600, 0},
        {1.0, 600, 600},
        {1.0 / 3.0, 600, 200},
        {2.5, 600, 1500},
        {0.25, 2, 1},
        {-0.25, 2, -1},
        {0.75, 2, 2},
        {-0.75, 2, -2},
        {0.2, 2, 0},
        {1e300, 600, std::numeric_limits<qint64>::max()},
        {-1e300, 600, std::numeric_limits<qint64>::min()},
    };
    for (const Case& c : cases) {
        const MediaTime time = MediaTime::fromSeconds(c.seconds, c.timescale);
        EXPECT_EQ(time.value, c.ticks) << c.seconds;
        EXPECT_EQ(time.timescale, c.timescale);
    }
    EXPECT_EQ(MediaTime::fromSeconds(1.0).timescale, 600);
    EXPECT_FALSE(MediaTime::fromSeconds(std::nan("")).isValid());
    EXPECT_FALSE(MediaTime::fromSeconds(INFINITY).isValid());
    EXPECT_TRUE(std::isnan(MediaTime().seconds()));
}

TEST(MediaTime, ComparesExactlyAcrossTimescales)
{
    static_assert(MediaTime(300, 600) == MediaTime(24000, 48000));
    // The two differ by about 0.00003 s (0.033367 against 0.033333), so rounding to a coarse
    // common scale would make them equal.
    static_assert(MediaTime(1001, 30000) > MediaTime(20, 600));
    static_assert(MediaTime(1, 600).converted(48000) == MediaTime(80, 48000));
    EXPECT_EQ(MediaTime(1, 3).converted(600).value, 200);
    EXPECT_EQ(MediaTime(-1, 1200).converted(600).value, -1); // half away from zero
    // An invalid time has NaN seconds, yet sorts before a negative one.
    EXPECT_TRUE(MediaTime() < MediaTime(-5, 600));
    EXPECT_EQ(MediaTime(std::numeric_limits<qint64>::max(), 1).converted(600).value,
              std::numeric_limits<qint64>::max());
}

} // namespace
} // namespace oryn
