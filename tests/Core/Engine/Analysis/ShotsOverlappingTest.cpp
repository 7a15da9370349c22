#include "Core/Engine/Analysis/ShotAtFrame.h"
#include "Core/Models/AI/PerceptionGraph.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

using namespace oryn;

namespace {

PerceptionShot span(qint64 start, qint64 end)
{
    PerceptionShot s;
    s.id = QStringLiteral("shot-%1-%2").arg(start).arg(end);
    s.startFrame = start;
    s.endFrame = end;
    return s;
}

// The scans the lookup stands in for, written as the callers wrote them.
QList<const PerceptionShot*> scanOverlapping(const QList<PerceptionShot>& shots, qint64 from, qint64 to)
{
    QList<const PerceptionShot*> found;
    for (const PerceptionShot& s : shots)
        if (s.startFrame < to && from < s.endFrame)
            found.append(&s);
    return found;
}

const PerceptionShot* scanSpanning(const QList<PerceptionShot>& shots, qint64 latestStart, qint64 earliestEnd)
{
    for (const PerceptionShot& s : shots)
        if (!(s.startFrame > latestStart || s.endFrame < earliestEnd))
            return &s;
    return nullptr;
}

constexpr qint64 kLeast = std::numeric_limits<qint64>::min();
constexpr qint64 kMost = std::numeric_limits<qint64>::max();

// Every range from before the first shot to past the last, forwards, empty and
// backwards, and ranges reaching the ends of the frame numbers, gets the shots a
// scan of the list in its order finds (the same elements, in the same order),
// however the list is laid out.
TEST(ShotsOverlapping, FindsTheShotsTheScanFindsInEveryLayout)
{
    const struct {
        const char* layout;
        QList<PerceptionShot> shots;
    } cases[] = {
        {"none", {}},
        {"one", {span(3, 9)}},
        {"in order, edge to edge", {span(0, 10), span(10, 25), span(25, 26), span(26, 40)}},
        {"in order, with holes", {span(5, 10), span(12, 20), span(30, 31)}},
        {"empty and backwards shots between",
         {span(0, 10), span(10, 10), span(10, 4), span(12, 11), span(12, 20), span(20, 20), span(25, 22)}},
        {"one start twice", {span(0, 10), span(10, 10), span(10, 15)}},
        {"overlapping: the first wins", {span(0, 20), span(10, 30), span(15, 18), span(25, 40)}},
        {"out of order", {span(20, 30), span(0, 10), span(10, 20), span(5, 25)}},
        {"one inside the one before", {span(0, 40), span(10, 20), span(40, 50)}},
        {"negative frames", {span(-30, -10), span(-10, 0), span(0, 5)}},
        {"at the ends of the frame numbers", {span(kLeast, -20), span(-20, 30), span(30, kMost)}},
    };
    QList<qint64> bounds;
    for (qint64 f = -36; f <= 56; ++f)
        bounds.append(f);
    bounds += {kLeast, kLeast + 1, kMost - 1, kMost};
    for (const auto& c : cases) {
        const ShotsOverlapping lookup(c.shots);
        for (const qint64 a : bounds) {
            for (const qint64 b : bounds) {
                const QList<const PerceptionShot*> expected = scanOverlapping(c.shots, a, b);
                ASSERT_EQ(lookup.all(a, b), expected) << c.layout << ", [" << a << ", " << b << ")";
                ASSERT_EQ(lookup.first(a, b), expected.isEmpty() ? nullptr : expected.constFirst())
                    << c.layout << ", [" << a << ", " << b << ")";
                ASSERT_EQ(lookup.firstSpanning(a, b), scanSpanning(c.shots, a, b))
                    << c.layout << ", begun by " << a << ", lasting to " << b;
            }
        }
    }
    // Without a graph no shot overlaps anything; a graph's lookup reads the graph's own shots.
    const std::optional<PerceptionGraph> none;
    EXPECT_EQ(ShotsOverlapping(none).first(kLeast, kMost), nullptr);
    EXPECT_TRUE(ShotsOverlapping(none).all(kLeast, kMost).isEmpty());
    EXPECT_EQ(ShotsOverlapping(none).firstSpanning(kMost, kLeast), nullptr);
    std::optional<PerceptionGraph> graph(std::in_place);
    graph->shots = {span(0, 10), span(10, 20), span(20, 30)};
    const ShotsOverlapping ofGraph(graph);
    EXPECT_EQ(ofGraph.all(5, 25), (QList<const PerceptionShot*>{&graph->shots[0], &graph->shots[1], &graph->shots[2]}));
    EXPECT_EQ(ofGraph.firstSpanning(12, 15), &graph->shots.at(1));
}

} // namespace
