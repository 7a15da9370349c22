// What the agent's passes over a whole timeline cost as it grows: ten times the
// clips may cost little more than ten times the work. Work is counted (the
// comparisons of an ordering) or taken as this thread's CPU time, the cheapest of
// a few runs, and held as a ratio between two sizes; no clock is read.

#include "AI/Agent/AgentFixtures.h"
#include "AI/Learning/ChannelLearnerSupport.h"
#include "Core/Engine/Timeline/TimelineAccess.h"
#include "Core/Engine/Timeline/TimelineClipIndex.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "support/ThreadCpu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

namespace oryn::test {
namespace {

/// A start frame whose every comparison is counted.
struct CountedFrame {
    qint64 value = 0;
    qint64* comparisons = nullptr;
    friend bool operator<(const CountedFrame& a, const CountedFrame& b)
    {
        ++*a.comparisons;
        return a.value < b.value;
    }
};

/// An item ordered by its start, with its place in the list it came in.
struct Placed {
    CountedFrame startFrame;
    qsizetype given = 0;
};

/// `n` items whose starts run in `order`'s way, a pair of equal starts in every
/// ten (where a stable order shows), and how many comparisons ordering them took.
std::pair<QList<Placed>, qint64> orderedBy(qsizetype n, bool inOrder)
{
    auto comparisons = std::make_unique<qint64>(0);
    QList<Placed> items;
    for (qsizetype i = 0; i < n; ++i) {
        const qint64 start = (i - i % 10 / 9) * 90; // the tenth of ten starts with the ninth
        items.append({{inOrder ? start : qint64(n) * 90 - start, comparisons.get()}, i});
    }
    ChannelLearnerSupport::sortByStart(items);
    return {items, *comparisons};
}

// Shots and tension scores come from the analysis in start order; the learner
// orders them again before each report. Ten times the shots in order cost at most
// eleven times the comparisons (a merge sort of a list already in order spends
// n log n: 13 times). Out of order, the order is still the stable one.
TEST(AgentIntentScaling, ShotsAlreadyInOrderAreOrderedInOnePass)
{
    const auto [small, smallComparisons] = orderedBy(2'000, true);
    const auto [large, largeComparisons] = orderedBy(20'000, true);
    for (const QList<Placed>* items : {&small, &large})
        for (qsizetype i = 0; i < items->size(); ++i)
            ASSERT_EQ(items->at(i).given, i);
    EXPECT_LE(double(largeComparisons), 11.0 * double(smallComparisons))
        << smallComparisons << " comparisons for 2,000 shots, " << largeComparisons << " for 20,000";
    EXPECT_LT(largeComparisons, 20'000) << "one pass over shots in order";

    const auto [reversed, reversedComparisons] = orderedBy(2'000, false);
    ASSERT_EQ(reversed.size(), 2'000);
    for (qsizetype i = 1; i < reversed.size(); ++i) {
        const Placed& a = reversed.at(i - 1);
        const Placed& b = reversed.at(i);
        ASSERT_LE(a.startFrame.value, b.startFrame.value) << i;
        if (a.startFrame.value == b.startFrame.value) {
            ASSERT_LT(a.given, b.given) << "equal starts keep the order they came in: " << i;
        }
    }
    EXPECT_GT(reversedComparisons, 2'000);
}

// The index of a working copy finds the clip the lookup rule finds, for every id
// of a timeline whose ids repeat (in the storyline, and between the storyline and
// the connected clips), and a change through it reaches that clip alone.
TEST(AgentIntentScaling, TheClipIndexFindsTheLookupRulesClip)
{
    const Timeline t = timeline(QStringLiteral("T"),
                                {clip(QStringLiteral("a"), 0, 30), clip(QStringLiteral("b"), 30, 30),
                                 clip(QStringLiteral("a"), 60, 30), clip(QStringLiteral("c"), 90, 30)},
                                {connected(QStringLiteral("c"), 10, 5, QStringLiteral("a")),
                                 connected(QStringLiteral("d"), 20, 5, QStringLiteral("b")),
                                 connected(QStringLiteral("d"), 40, 5, QStringLiteral("b"))});
    for (const QString& id : {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d"),
                              QStringLiteral("missing")}) {
        SCOPED_TRACE(id.toStdString());
        Timeline byRule = t;
        Timeline byIndex = t;
        const auto rename = [](Clip& c) { c.name = QStringLiteral("changed"); };
        const bool found = mutateClip(byRule, id, rename);
        TimelineClipIndex index(byIndex);
        Clip* const clip = index.find(id);
        ASSERT_EQ(clip != nullptr, found);
        if (clip)
            rename(*clip);
        EXPECT_EQ(byIndex, byRule);
    }
}

class AgentIntentScalingRun : public AgentTest {
protected:
    /// This thread's CPU for the platform reframe of `clips` video clips, the
    /// cheapest of three runs (each undone), and that every clip got one record.
    double reframeCpu(qsizetype clips)
    {
        QList<Clip> storyline;
        storyline.reserve(clips);
        for (qsizetype i = 0; i < clips; ++i)
            storyline.append(clip(QStringLiteral("clip-%1").arg(i), qint64(i) * 30, 30));
        open({timeline(QStringLiteral("T"), storyline)});
        double cheapest = 0;
        for (int round = 0; round < 3; ++round) {
            releaseFreeHeap();
            const qint64 started = threadCpuNanos();
            const AIEditResult result = run(AIEditKinds::OptimizeForPlatform{QStringLiteral("tiktok")});
            const double spent = double(threadCpuNanos() - started);
            cheapest = round == 0 ? spent : std::min(cheapest, spent);
            EXPECT_TRUE(result.success) << result.message.toStdString();
            const Timeline after = current();
            qsizetype reframed = 0;
            for (const Clip& c : after.primaryStoryline)
                reframed += std::count_if(c.details().effects.cbegin(), c.details().effects.cend(),
                                          [](const Effect& e) { return e.type == EffectTypeName::platformReframe; });
            EXPECT_EQ(reframed, clips);
            store->undo();
        }
        return cheapest;
    }
};

// The platform reframe records its effect on every clip of the storyline: ten
// times the clips cost at most twenty-five times this thread's CPU (10.5 to 12.4
// measured; the larger timeline's cache misses add more beside other work, up to
// twice as much in the other scaling tests here), where a lookup of each clip by id
// over the whole storyline made it 49 times, and a hundred in the lookups' own share.
TEST_F(AgentIntentScalingRun, APlatformReframeGrowsLinearlyWithTheClips)
{
    const double small = reframeCpu(2'000);
    const double large = reframeCpu(20'000);
    EXPECT_LE(large, 25 * small) << small / 1e6 << " ms of CPU for 2,000 clips, " << large / 1e6 << " for 20,000";
}

} // namespace
} // namespace oryn::test
