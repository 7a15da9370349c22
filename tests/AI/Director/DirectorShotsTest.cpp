/*
 * Checks the small helpers that order shots, find the shot at a frame, turn fractions into frames
 * and format times and numbers. Many of them expect a list already sorted by start, so the tests
 * pass shots through sortedByStart first, as callers must. Much of the rest pins what happens with
 * reversed shots, empty lists, zero or negative rates and values that are not finite.
 */
#include "AI/Director/DirectorShots.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <limits>

namespace oryn {
namespace {

// Sets the id and the frames only; the other fields keep their defaults.
PerceptionShot shot(const char* id, qint64 start, qint64 end)
{
    PerceptionShot s;
    s.id = QString::fromLatin1(id);
    s.startFrame = start;
    s.endFrame = end;
    return s;
}

QStringList ids(const QList<PerceptionShot>& shots)
{
    QStringList out;
    for (const auto& s : shots)
        out << s.id;
    return out;
}

TEST(DirectorShots, SortsByStartKeepingTiesInGraphOrder)
{
    const auto sorted = DirectorShots::sortedByStart(
        {shot("c", 200, 300), shot("a1", 0, 50), shot("b", 100, 150), shot("a2", 0, 80), shot("a3", 0, 10)});
    // The three shots at frame 0 keep their given order although they end at 50, 80 and 10. A sort
    // that is not stable, or one that also compared ends, could put a3 first.
    EXPECT_EQ(ids(sorted), (QStringList{"a1", "a2", "a3", "b", "c"}));
}

// The last shot in start order decides, not the greatest end: with shots 0 to 600 and 100 to 200
// the result is 200. No shots give 0, and a reversed shot gives its end as it stands, 10.
TEST(DirectorShots, RunningTimeIsTheEndOfTheShotThatStartsLast)
{
    struct Case {
        QList<PerceptionShot> shots;
        qint64 expected;
    };
    const Case cases[] = {
        {{}, 0},
        {{shot("a", 0, 300)}, 300},
        {{shot("long", 0, 600), shot("late", 100, 200)}, 200},
        {{shot("late", 100, 200), shot("long", 0, 600)}, 200},
        {{shot("reversed", 50, 10)}, 10},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DirectorShots::runningTime(DirectorShots::sortedByStart(c.shots)), c.expected);
}

// Infinity is replaced by 1 as well. The step is the rate cut down to whole frames, 29 for 29.97,
// and is at least 1, so a loop that advances by it always moves on.
TEST(DirectorShots, FrameRatesBelowOneOrNotANumberCountAsOne)
{
    struct Case {
        double fps;
        double safe;
        qint64 step;
    };
    const Case cases[] = {
        {30, 30, 30},
        {29.97, 29.97, 29},
        {1, 1, 1},
        {0.5, 1, 1},
        {0, 1, 1},
        {-24, 1, 1},
        {std::numeric_limits<double>::quiet_NaN(), 1, 1},
        {std::numeric_limits<double>::infinity(), 1, 1},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(DirectorShots::safeFps(c.fps), c.safe) << c.fps;
        EXPECT_EQ(DirectorShots::framesPerSecondStep(c.fps), c.step) << c.fps;
    }
}

TEST(DirectorShots, SpanFractionsAreTruncatedTowardZero)
{
    struct Case {
        double start, end;
        qint64 runningTime;
        DirectorShots::ShotFrameSpan expected;
    };
    // With 95 frames, 0.1 and 0.3 give 9.5 and 28.5, cut to 9 and 28. The negative row shows the
    // direction: -1.5 becomes -1, where rounding down would give -2. A NaN fraction counts as 0.
    const Case cases[] = {
        {0, 0.1, 300, {0, 30}},  {0.1, 0.3, 95, {9, 28}}, {1.0 / 3, 2.0 / 3, 100, {33, 66}},
        {-0.5, 0.5, 3, {-1, 1}}, {0.9, 1.0, 0, {0, 0}},   {std::numeric_limits<double>::quiet_NaN(), 1, 10, {0, 10}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DirectorShots::fractionSpan(c.start, c.end, c.runningTime), c.expected) << c.start << " " << c.end;
}

// The span includes its first frame and excludes its last, so a shot on a shared boundary belongs
// to one span only. The shot's end plays no part.
TEST(DirectorShots, AShotBelongsToTheSpanItStartsIn)
{
    const DirectorShots::ShotFrameSpan span{30, 60};
    struct Case {
        qint64 start, end;
        bool inside;
    };
    const Case cases[] = {
        {30, 40, true}, // on the opening boundary
        {59, 200, true}, // starts inside, ends far past it
        {60, 70, false}, // on the closing boundary: the next span's
        {0, 45, false}, // covers part of it but starts before
    };
    for (const auto& c : cases)
        EXPECT_EQ(DirectorShots::startsIn(shot("s", c.start, c.end), span), c.inside) << c.start;
}

TEST(DirectorShots, CoveringShotIsTheLastToStartAtOrBeforeTheFrame)
{
    const auto sorted = DirectorShots::sortedByStart({shot("a", 10, 20), shot("b", 40, 50), shot("c", 40, 45)});
    struct Case {
        qint64 frame;
        qsizetype index;
    };
    // Frame 30 still gives shot a, although it ended at 20, since only starts are compared. At
    // frame 40 both b and c start, and the later in the list wins, index 2. Before the first
    // start, and for an empty list, the answer is -1, which must be tested before indexing.
    const Case cases[] = {{0, -1}, {9, -1}, {10, 0}, {30, 0}, {40, 2}, {1000, 2}};
    for (const auto& c : cases)
        EXPECT_EQ(DirectorShots::coveringShot(sorted, c.frame), c.index) << c.frame;
    EXPECT_EQ(DirectorShots::coveringShot({}, 5), -1);
}

TEST(DirectorShots, TextsUseTheCLocaleWhateverTheUsersLocale)
{
    const QLocale previous;
    // German writes a decimal comma and groups thousands with a point, so text that followed the
    // user's locale would differ from the strings below.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(DirectorShots::fixed(2.6666, 1), QStringLiteral("2.7"));
    EXPECT_EQ(DirectorShots::fixed(12345.5, 1), QStringLiteral("12345.5"));
    EXPECT_EQ(DirectorShots::fixed(std::numeric_limits<double>::quiet_NaN(), 1), QStringLiteral("0.0"));
    EXPECT_EQ(DirectorShots::minutesSeconds(65), QStringLiteral("1:05"));
    EXPECT_EQ(DirectorShots::minutesSeconds(61), QStringLiteral("1:01"));
    EXPECT_EQ(DirectorShots::minutesSeconds(0), QStringLiteral("0:00"));
    EXPECT_EQ(DirectorShots::minutesSeconds(-3), QStringLiteral("0:00"));
    // Minutes run on past 59 with no hours part.
    EXPECT_EQ(DirectorShots::minutesSeconds(6000), QStringLiteral("100:00"));
    // The default locale is shared by the whole process, so it is put back for the tests that
    // follow. The checks above are non-fatal, so this line is reached even when one fails.
    QLocale::setDefault(previous);
}

TEST(DirectorShots, MeasuresThatAreNotFiniteReadAsNeutral)
{
    EXPECT_EQ(DirectorShots::measure(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(DirectorShots::measure(-std::numeric_limits<double>::infinity()), 0);
    EXPECT_EQ(DirectorShots::measure(0.4), 0.4);
    // An unusable sound level reads as -60, not as 0, which on a decibel scale would be loud.
    EXPECT_EQ(DirectorShots::level(std::numeric_limits<double>::quiet_NaN()), -60);
    EXPECT_EQ(DirectorShots::level(-12), -12);
    // Length keeps its sign: (30 - 90) / 30 is -2 seconds. In the next case a rate of 0 counts as
    // 1, which avoids a division by zero and gives 10.
    EXPECT_DOUBLE_EQ(DirectorShots::lengthSeconds(shot("r", 90, 30), 30), -2);
    EXPECT_DOUBLE_EQ(DirectorShots::lengthSeconds(shot("z", 0, 10), 0), 10);
}

} // namespace
} // namespace oryn
