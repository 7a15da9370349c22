/*
 * Pins the edges of 64-bit conversion and arithmetic with tables of inputs and expected results.
 * Each row goes through a family of functions: exact, truncating and rounding conversions for
 * doubles, checked and saturating forms for integers. An empty optional stands for a result that
 * cannot be represented, while the clamping forms give the limit on the side of the overflow.
 */
#include "Platform/Foundation/Checked.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

namespace oryn {
namespace {

constexpr qint64 kMax = std::numeric_limits<qint64>::max();
constexpr qint64 kMin = std::numeric_limits<qint64>::min();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kTwo63 = 9223372036854775808.0; // 2^63, one past the largest qint64
constexpr double kTwo53 = 9007199254740992.0; // 2^53
constexpr qint64 kTwo53Int = 9007199254740992;

// The exact form refuses any fraction, the truncating one drops it towards zero and the rounding
// one takes halves away from zero: -2.5 gives nothing, -2 and -3.
TEST(Checked, DoubleToInt64)
{
    struct Case {
        double value;
        std::optional<qint64> exact;
        std::optional<qint64> truncated;
        qint64 rounded;
    };
    // The range is lopsided: -2^63 is a qint64 but 2^63 is one too many, so only the positive end
    // is refused. The largest double below 2^63 is 2^63 - 1024, which is the 9223372036854774784
    // expected in all three columns.
    const Case cases[] = {
        {0.0, 0, 0, 0},
        {-0.0, 0, 0, 0},
        {2.5, std::nullopt, 2, 3},
        {-2.5, std::nullopt, -2, -3},
        {-0.4, std::nullopt, 0, 0},
        {kTwo53, kTwo53Int, kTwo53Int, kTwo53Int},
        {kTwo53 + 2.0, kTwo53Int + 2, kTwo53Int + 2, kTwo53Int + 2},
        {kTwo63, std::nullopt, std::nullopt, kMax},
        {-kTwo63, kMin, kMin, kMin},
        {std::nextafter(kTwo63, 0.0), 9223372036854774784, 9223372036854774784, 9223372036854774784},
        {std::nextafter(-kTwo63, -kInf), std::nullopt, std::nullopt, kMin},
        {1e300, std::nullopt, std::nullopt, kMax},
        {-1e300, std::nullopt, std::nullopt, kMin},
        {kInf, std::nullopt, std::nullopt, kMax},
        {-kInf, std::nullopt, std::nullopt, kMin},
        {kNaN, std::nullopt, std::nullopt, 0},
        {std::numeric_limits<double>::denorm_min(), std::nullopt, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(exactInt64(c.value), c.exact) << c.value;
        EXPECT_EQ(truncatedInt64(c.value), c.truncated) << c.value;
        EXPECT_EQ(roundedInt64Clamped(c.value), c.rounded) << c.value;
    }
    // The second argument is the result for NaN; the table's last column shows that it is 0 when
    // left out.
    EXPECT_EQ(roundedInt64Clamped(kNaN, -1), -1);
}

TEST(Checked, TwoToThe53PlusOneIsNoDouble)
{
    // 2^53 + 1 has no double; the nearest one is 2^53, so an integer that large
    // must stay an integer end to end rather than pass through a double.
    const auto viaDouble = static_cast<double>(kTwo53Int + 1);
    // The conversion still succeeds: it can tell that a double is whole, but not that the integer
    // behind it was rounded earlier.
    EXPECT_EQ(exactInt64(viaDouble), kTwo53Int);
}

TEST(Checked, IntegerArithmetic)
{
    struct Case {
        qint64 a;
        qint64 b;
        std::optional<qint64> sum, difference, product;
        qint64 saturatedSum, saturatedDifference, saturatedProduct;
    };
    // The products turn on one asymmetry. 2^32 * 2^31 is 2^63, which overflows and saturates to
    // kMax, whereas -(2^32) * 2^31 is exactly kMin and fits. Likewise kMin * -1 and 0 - kMin would
    // both be 2^63, so they have no checked result and saturate to kMax.
    const Case cases[] = {
        {2, 3, 5, -1, 6, 5, -1, 6},
        {kMax, 1, std::nullopt, kMax - 1, kMax, kMax, kMax - 1, kMax},
        {kMin, -1, std::nullopt, kMin + 1, std::nullopt, kMin, kMin + 1, kMax},
        {kMin, 1, kMin + 1, std::nullopt, kMin, kMin + 1, kMin, kMin},
        {kMax, -1, kMax - 1, std::nullopt, -kMax, kMax - 1, kMax, -kMax},
        {kMax, kMax, std::nullopt, 0, std::nullopt, kMax, 0, kMax},
        {kMin, kMin, std::nullopt, 0, std::nullopt, kMin, 0, kMax},
        {kMax, kMin, -1, std::nullopt, std::nullopt, -1, kMax, kMin},
        {0, kMin, kMin, std::nullopt, 0, kMin, kMax, 0},
        {1LL << 32, 1LL << 31, (1LL << 32) + (1LL << 31), 1LL << 31, std::nullopt, (1LL << 32) + (1LL << 31), 1LL << 31,
         kMax},
        {-(1LL << 32), 1LL << 31, -(1LL << 31), -(1LL << 32) - (1LL << 31), kMin, -(1LL << 31),
         -(1LL << 32) - (1LL << 31), kMin},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " and " << c.b);
        EXPECT_EQ(checkedAdd(c.a, c.b), c.sum);
        EXPECT_EQ(checkedSub(c.a, c.b), c.difference);
        EXPECT_EQ(checkedMul(c.a, c.b), c.product);
        EXPECT_EQ(saturatingAdd(c.a, c.b), c.saturatedSum);
        EXPECT_EQ(saturatingSub(c.a, c.b), c.saturatedDifference);
        EXPECT_EQ(saturatingMul(c.a, c.b), c.saturatedProduct);
    }
}

TEST(Checked, NarrowToInt)
{
    // Kept as qint64 so that intMax + 1 and intMin - 1 step outside int without overflowing
    // themselves.
    constexpr qint64 intMax = std::numeric_limits<int>::max();
    constexpr qint64 intMin = std::numeric_limits<int>::min();
    EXPECT_EQ(narrowToInt(intMax), std::numeric_limits<int>::max());
    EXPECT_EQ(narrowToInt(intMin), std::numeric_limits<int>::min());
    EXPECT_EQ(narrowToInt(intMax + 1), std::nullopt);
    EXPECT_EQ(narrowToInt(intMin - 1), std::nullopt);
    EXPECT_EQ(narrowToInt(kMax), std::nullopt);
}

} // namespace
} // namespace oryn
