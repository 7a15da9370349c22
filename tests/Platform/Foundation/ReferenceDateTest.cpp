#include "Platform/Foundation/ReferenceDate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace oryn {
namespace {

QDateTime utc(int y, int mo, int d, int h, int mi, int s, int ms = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), Qt::UTC);
}

TEST(ReferenceDate, ConvertsBothWaysWithMilliseconds)
{
    struct Case {
        QDateTime date;
        double seconds;
    };
    const Case cases[] = {
        {utc(2001, 1, 1, 0, 0, 0), 0.0},
        {utc(2001, 1, 1, 0, 0, 1, 500), 1.5},
        {utc(2000, 12, 31, 23, 59, 59, 750), -0.25},
        {utc(1970, 1, 1, 0, 0, 0), -978307200.0},
        {utc(2026, 12, 16, 21, 27, 21, 123), 819149241.123},
        // The same instant given at +05:30 reads the same.
        {QDateTime(QDate(2001, 1, 1), QTime(5, 30, 0), Qt::OffsetFromUTC, 5 * 3600 + 1800), 0.0},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(secondsSinceReferenceDate(c.date), c.seconds) << c.seconds;
        const auto back = dateFromSecondsSinceReferenceDate(c.seconds);
        ASSERT_TRUE(back.has_value()) << c.seconds;
        EXPECT_EQ(*back, c.date) << c.seconds;
        EXPECT_EQ(back->timeSpec(), Qt::UTC);
    }
}

TEST(ReferenceDate, EveryMillisecondSurvivesARoundTrip)
{
    const QDateTime start = utc(2026, 12, 16, 21, 27, 21);
    for (int ms = 0; ms < 1000; ++ms) {
        const QDateTime date = start.addMSecs(ms);
        EXPECT_EQ(dateFromSecondsSinceReferenceDate(secondsSinceReferenceDate(date)), date) << ms;
    }
}

TEST(ReferenceDate, RoundsToTheNearestMillisecond)
{
    EXPECT_EQ(dateFromSecondsSinceReferenceDate(0.0004), utc(2001, 1, 1, 0, 0, 0, 0));
    EXPECT_EQ(dateFromSecondsSinceReferenceDate(0.0006), utc(2001, 1, 1, 0, 0, 0, 1));
}

TEST(ReferenceDate, RefusesNumbersThatAreNoDate)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    const double cases[] = {std::numeric_limits<double>::quiet_NaN(), inf, -inf, 1e300, -1e300, 9.3e15};
    for (double seconds : cases)
        EXPECT_FALSE(dateFromSecondsSinceReferenceDate(seconds).has_value()) << seconds;
    EXPECT_TRUE(std::isnan(secondsSinceReferenceDate(QDateTime())));
}

} // namespace
} // namespace oryn
