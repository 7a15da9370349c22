// The benchmark runner's verdicts and its headline set, tried with made-up figures:
// no case is timed here.

#include "../HeadlineSet.h"
#include "../Verdicts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <string>
#include <vector>

namespace oryn::bench {
namespace {

// One row for judgeRounds. The judged value is given apart from its rounds, so a row can hold a
// figure with no rounds behind it.
struct VerdictCase {
    const char* what;
    double value;
    std::vector<double> rounds;
    double atMost;
    Verdict expected;
};

// A value at or under the limit is met whatever its rounds say. A miss turns unsteady only if some
// round meets the limit and the spread is past a bound: 0.9 to 1.3 spreads by 0.44 and counts,
// 0.99 to 1.05 spreads by 0.06 and does not. Rounds of 1.2 to 2.4 spread widely, yet none meets
// 1.0, so that miss stands.
TEST(BenchVerdicts, MissIsUnsteadyOnlyWhenTheRoundsDisagreeAndSpread)
{
    const VerdictCase cases[] = {
        {"met by the median", 0.95, {0.90, 0.95, 1.20}, 1.0, Verdict::met},
        {"met exactly", 1.0, {1.0, 1.0}, 1.0, Verdict::met},
        {"steady miss", 1.21, {1.20, 1.21, 1.23}, 1.0, Verdict::notMet},
        {"spread but every round misses", 1.6, {1.2, 1.6, 2.4}, 1.0, Verdict::notMet},
        {"spread and a round meets", 1.1, {0.9, 1.1, 1.3}, 1.0, Verdict::unsteady},
        {"a round meets but within the bound", 1.02, {0.99, 1.02, 1.05}, 1.0, Verdict::notMet},
        {"one figure, no rounds", 1.75, {}, 1.5, Verdict::notMet},
        {"a single round", 1.75, {1.75}, 1.5, Verdict::notMet},
        {"a round of nothing", 1.1, {0.0, 1.1, 1.2}, 1.0, Verdict::unsteady},
    };
    for (const VerdictCase& c : cases)
        EXPECT_EQ(judgeRounds(c.value, c.rounds, c.atMost), c.expected) << c.what;
}

// The spread is the highest over the lowest, less one, in whatever order the figures come: 2.5 /
// 2.0 - 1 = 0.25.
TEST(BenchVerdicts, SpreadIsTheHighestOverTheLowest)
{
    EXPECT_DOUBLE_EQ(spreadOf({}), 0);
    // One figure has nothing to disagree with, so a single round cannot make a miss unsteady.
    EXPECT_DOUBLE_EQ(spreadOf({2.0}), 0);
    EXPECT_DOUBLE_EQ(spreadOf({2.0, 2.5, 2.2}), 0.25);
    // A lowest figure of zero gives infinity, past any finite bound, which is why the row with a
    // round of nothing above is unsteady.
    EXPECT_TRUE(std::isinf(spreadOf({0.0, 1.0})));
}

// Blocks are cut from the series in its given order, and only then is each one's median taken.
// Five figures in two blocks split as {1, 2} and {3, 4, 5}, giving 1.5 and 4.
TEST(BenchVerdicts, BlockMediansSplitASeriesIntoRepetitions)
{
    struct {
        const char* what;
        std::vector<double> figures;
        int blocks;
        std::vector<double> expected;
    } const cases[] = {
        {"even blocks", {1, 3, 2, 10, 30, 20}, 2, {2, 20}},
        {"blocks of two take their mean", {1, 3, 5, 7}, 2, {2, 6}},
        {"uneven blocks", {1, 2, 3, 4, 5}, 2, {1.5, 4}},
        {"fewer figures than blocks", {4, 5}, 5, {4, 5}},
        {"none", {}, 3, {}},
        {"no blocks", {1, 2}, 0, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(blockMedians(c.figures, c.blocks), c.expected) << c.what;
}

// Equal counts are divided round by round. Otherwise the result is the two extremes: our lowest
// over the peer's highest, 2 / 4 = 0.5, and our highest over the peer's lowest, 4 / 1 = 4.
TEST(BenchVerdicts, RoundRatiosPairRoundsOrTakeTheWidestRange)
{
    struct {
        const char* what;
        std::vector<double> ours, peer, expected;
    } const cases[] = {
        {"paired rounds", {2, 3, 4}, {2, 2, 4}, {1, 1.5, 1}},
        {"a peer round of nothing is left out", {2, 3}, {0, 3}, {1}},
        {"unpaired: the widest range", {2, 4}, {1, 2, 4}, {0.5, 4}},
        {"no peer", {2, 3}, {}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(roundRatios(c.ours, c.peer), c.expected) << c.what;
}

TEST(BenchVerdicts, ProcStatGivesBusyAndTotalSeconds)
{
    // user nice system idle iowait irq softirq steal guest guest_nice, at 100 ticks a second.
    const QByteArray stat = "cpu  600 0 200 1000 100 50 50 0 0 0\ncpu0 1 2 3 4 5 6 7 8 0 0\nintr 5\n";
    // Only the first line, the sum of all cores, is read: 2000 ticks make 20 s, and 900 remain
    // without idle and iowait. Adding the cpu0 line would count time twice.
    const std::optional<CpuTimes> t = parseProcStat(stat, 100);
    ASSERT_TRUE(t);
    EXPECT_DOUBLE_EQ(t->totalSeconds, 20.0);
    EXPECT_DOUBLE_EQ(t->busySeconds, 9.0); // idle and iowait are not busy
    EXPECT_FALSE(parseProcStat("cpu 1 2 3\n", 100));
    EXPECT_FALSE(parseProcStat("intr 5\n", 100));
    // Zero ticks a second cannot turn ticks into seconds, so there is no result.
    EXPECT_FALSE(parseProcStat(stat, 0));
}

// Each row's times are busy, total and this run's own seconds. In the second row 150 s pass, 120
// of them busy and 15 our own: 15 / 150 = 0.1 for this run, 105 / 150 = 0.7 for others.
TEST(BenchVerdicts, LoadSharesSplitTheMachineBetweenThisRunAndOthers)
{
    struct {
        const char* what;
        CpuTimes before, after;
        double own, others;
    } const cases[] = {
        // 15 cores for 10 s: 150 core-seconds.
        {"quiet machine, this run busy", {0, 0, 0}, {30, 150, 30}, 0.2, 0.0},
        {"others take most", {100, 1000, 5}, {220, 1150, 20}, 0.1, 0.7},
        {"idle", {10, 100, 1}, {10, 250, 1}, 0.0, 0.0},
        {"own figure past the busy time is held to it", {0, 0, 0}, {10, 100, 12}, 0.1, 0.0},
        {"no time passed", {5, 100, 1}, {5, 100, 1}, 0.0, 0.0},
    };
    for (const auto& c : cases) {
        const LoadShare share = loadBetween(c.before, c.after);
        EXPECT_NEAR(share.own, c.own, 1e-9) << c.what;
        EXPECT_NEAR(share.others, c.others, 1e-9) << c.what;
    }
    // LoadShare takes this run's share first, while the note prints the others' first.
    EXPECT_EQ(loadNote(12.3, LoadShare{0.04, 0.61}),
              QStringLiteral("load 12.30; others 61 % of the CPU, this run 4 %"));
    EXPECT_EQ(loadNote(0.5, std::nullopt), QStringLiteral("load 0.50"));
}

TEST(BenchVerdicts, SummaryLineCountsEveryVerdict)
{
    EXPECT_EQ(summaryLine({9, 1, 2, 3}),
              QStringLiteral("== 15 goals: 9 met, 1 not met, 2 unsteady (re-run), 3 not measured"));
}

TEST(BenchHeadline, MarksSelectCasesByNameOrFamily)
{
    // A mark selects a name equal to it or continuing with a slash, so a mark ending in /3 does
    // not take /30.
    const QStringList marked{QStringLiteral("FilterOnly/KeyBt709Crf20"), QStringLiteral("W1_Export60sSixClips"),
                             QStringLiteral("BM_StoreEdit/10000/3")};
    struct {
        const char* name;
        bool in;
    } const cases[] = {
        {"FilterOnly/KeyBt709Crf20/iterations:1/manual_time", true},
        {"FilterOnly/KeyBt709Crf20", true},
        {"FilterOnly/KeyBt601Crf23/iterations:1/manual_time", false},
        {"W1_Export60sSixClips/iterations:1/manual_time", true},
        {"W1_Export60sSixClipsTwice/iterations:1", false},
        {"BM_StoreEdit/10000/3/min_time:2.000/manual_time", true},
        {"BM_StoreEdit/10000/30/min_time:2.000/manual_time", false},
        {"BM_StoreEdit/100000/3/min_time:2.000/manual_time", false},
    };
    // The filter handed to the benchmark library (a POSIX extended expression) selects
    // the same cases.
    const std::regex filter(headlineFilter(marked).toStdString(), std::regex::extended);
    for (const auto& c : cases) {
        EXPECT_EQ(inHeadline(QString::fromLatin1(c.name), marked), c.in) << c.name;
        // regex_search matches anywhere in a name, so the filter itself has to pin both ends of a
        // mark.
        EXPECT_EQ(std::regex_search(std::string(c.name), filter), c.in) << c.name;
    }
    QStringList listed;
    for (const auto& c : cases)
        listed << QString::fromLatin1(c.name);
    EXPECT_EQ(unmatchedMarks(listed, marked), QStringList());
    // This mark begins a listed name but stops inside a path part, so it selects nothing and is
    // reported.
    EXPECT_EQ(unmatchedMarks(listed, marked + QStringList{QStringLiteral("FilterOnly/KeyBt709")}),
              QStringList{QStringLiteral("FilterOnly/KeyBt709")});
    // An empty pattern would be found in every name, so an empty set of marks needs a filter that
    // matches none.
    const std::regex none(headlineFilter({}).toStdString(), std::regex::extended);
    EXPECT_FALSE(std::regex_search(std::string("W1_Export60sSixClips"), none));
}

} // namespace
} // namespace oryn::bench
