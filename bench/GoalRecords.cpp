// The goals a run judged: recorded as the cases judge them (with the machine's load
// beside each), handed from worker processes to the one that started them, and
// printed at the end by verdict with a count of each.

#include "BenchHarness.h"
#include "MachineLoad.h"
#include "Verdicts.h"

#include <benchmark/benchmark.h>

#include <QList>

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

namespace oryn::bench {

namespace {

// One judged goal. The goal text is also its key: keepOutcome() holds at most one entry for each
// text. For Verdict::notMeasured, outcomeLine() prints the measured field as the reason instead of
// a figure.
struct GoalOutcome {
    QString goal;
    QString measured;
    Verdict verdict;
    QString load; ///< how busy the machine was while the case ran
};

// A reference into the list can dangle once keepOutcome() appends, so take none across a
// recording.
std::vector<GoalOutcome>& goalOutcomes()
{
    static std::vector<GoalOutcome> outcomes;
    return outcomes;
}

// Each template is filled on its own and then appended, so a percent sign in a goal or a spread is
// not taken for a placeholder.
QString outcomeLine(const GoalOutcome& o)
{
    QString text = QStringLiteral("   goal %1: ").arg(o.goal);
    switch (o.verdict) {
    case Verdict::met: text += QStringLiteral("measured %1, met").arg(o.measured); break;
    case Verdict::notMet: text += QStringLiteral("measured %1, not met").arg(o.measured); break;
    case Verdict::unsteady: text += QStringLiteral("measured %1, unsteady, re-run").arg(o.measured); break;
    case Verdict::notMeasured: text += QStringLiteral("not measured (%1)").arg(o.measured); break;
    }
    if (!o.load.isEmpty())
        text += QStringLiteral(" [%1]").arg(o.load);
    if (smoke() && o.verdict != Verdict::notMeasured)
        text += QStringLiteral(" (smoke run: not judged)");
    return text;
}

void keepOutcome(GoalOutcome outcome)
{
    // A case may run more than once while the library settles its iteration count;
    // its last run stands.
    std::vector<GoalOutcome>& all = goalOutcomes();
    // The search reads outcome.goal, so it has to finish before the moves below. A match is
    // overwritten in place and keeps its position in the list.
    const auto same =
        std::find_if(all.begin(), all.end(), [&](const GoalOutcome& o) { return o.goal == outcome.goal; });
    if (same != all.end())
        *same = std::move(outcome);
    else
        all.push_back(std::move(outcome));
}

// Ratios get three decimals and no space, other units two and a space: 1.5 with "x" gives
// "1.500x", 12.3 with "ms" gives "12.30 ms".
QString measuredFigure(double value, const QString& unit)
{
    const bool ratio = unit == QStringLiteral("x");
    return QString::number(value, 'f', ratio ? 3 : 2) + (ratio ? unit : u' ' + unit);
}

// These words are the record format between processes: verdictWord() writes them and
// verdictOfWord() reads them back.
constexpr char kMet[] = "met";
constexpr char kNotMet[] = "not-met";
constexpr char kUnsteady[] = "unsteady";
constexpr char kNotMeasured[] = "not-measured";

/// A record's fields are separated by tabs; neither a goal nor its measure holds one
/// or a line break, but make sure.
QByteArray recordField(const QString& text)
{
    QByteArray field = text.toUtf8();
    field.replace('\t', ' ').replace('\n', ' ');
    return field;
}

// There is no default label, so a compiler can warn when a new verdict is left out.
const char* verdictWord(Verdict verdict)
{
    switch (verdict) {
    case Verdict::met: return kMet;
    case Verdict::notMet: return kNotMet;
    case Verdict::unsteady: return kUnsteady;
    case Verdict::notMeasured: break;
    }
    return kNotMeasured;
}

// An unknown word reads as not measured, so a damaged record cannot count as met.
Verdict verdictOfWord(const QByteArray& word)
{
    return word == kMet     ? Verdict::met
        : word == kNotMet   ? Verdict::notMet
        : word == kUnsteady ? Verdict::unsteady
                            : Verdict::notMeasured;
}

} // namespace

void recordGoal(const QString& goal, const QString& measured, Verdict verdict)
{
    keepOutcome({goal, measured, verdict, loadSinceMark()});
}

QString goalLine(const QString& goal)
{
    for (const GoalOutcome& o : goalOutcomes())
        if (o.goal == goal)
            return outcomeLine(o);
    return {};
}

// With no rounds passed, the measure carries no spread text.
bool judgeAtMost(const QString& goal, double value, double limit, const QString& unit)
{
    return judgeRoundsAtMost(goal, value, {}, limit, unit);
}

// True only for met: an unsteady result returns false just as a missed goal does. spreadOf() gives
// a fraction, so 0.052 is shown as 5.2 %.
bool judgeRoundsAtMost(const QString& goal, double value, const std::vector<double>& rounds, double limit,
                       const QString& unit)
{
    const Verdict verdict = judgeRounds(value, rounds, limit);
    QString measured = measuredFigure(value, unit);
    if (rounds.size() > 1)
        measured += QStringLiteral(" (rounds spread %1 %)").arg(spreadOf(rounds) * 100, 0, 'f', 1);
    recordGoal(goal, measured, verdict);
    return verdict == Verdict::met;
}

// A refusal counts as not met rather than not measured, so the summary lists it among the
// failures.
void recordRefusal(const QString& goal, const QString& why)
{
    recordGoal(goal, QStringLiteral("refused, nothing measured: ") + why, Verdict::notMet);
}

void failOnRefusal(benchmark::State& state, const QString& goal, const QString& why)
{
    // Recording comes first because goalLine() looks the goal up in the list.
    recordRefusal(goal, why);
    std::printf("%s\n", qPrintable(goalLine(goal)));
    std::fflush(stdout);
    state.SkipWithError(why.toStdString().c_str());
}

QByteArray goalRecords()
{
    QByteArray records;
    // The field order here must match the indices in readGoalRecords(). The word is wrapped in a
    // QByteArray because adding a tab to a plain char pointer would only move the pointer.
    for (const GoalOutcome& o : goalOutcomes())
        records += QByteArray(verdictWord(o.verdict)) + '\t' + recordField(o.goal) + '\t' + recordField(o.measured)
            + '\t' + recordField(o.load) + '\n';
    return records;
}

void readGoalRecords(const QByteArray& records)
{
    for (const QByteArray& line : records.split('\n')) {
        const QList<QByteArray> fields = line.split('\t');
        // The final line break leaves an empty last piece with one field, which is skipped here.
        // An empty load still counts as a field.
        if (fields.size() != 4)
            continue;
        keepOutcome({QString::fromUtf8(fields[1]), QString::fromUtf8(fields[2]), verdictOfWord(fields[0]),
                     QString::fromUtf8(fields[3])});
    }
}

void printGoalSummary()
{
    // Sorting a copy leaves the recorded order alone.
    std::vector<GoalOutcome> all = goalOutcomes();
    std::sort(all.begin(), all.end(), [](const GoalOutcome& a, const GoalOutcome& b) { return a.goal < b.goal; });
    std::printf("== Goals (%s)%s\n", qPrintable(loadAverage()), smoke() ? " - smoke run, none judged" : "");
    VerdictCounts counts;
    // The table sets the print order and ties each verdict to its counter. A verdict without a row
    // would be neither printed nor counted.
    const struct {
        Verdict verdict;
        const char* title;
        int VerdictCounts::*count;
    } groups[] = {
        {Verdict::notMet, "not met", &VerdictCounts::notMet},
        {Verdict::unsteady, "unsteady (the rounds spread too far to judge: re-run)", &VerdictCounts::unsteady},
        {Verdict::met, "met", &VerdictCounts::met},
        {Verdict::notMeasured, "not measured", &VerdictCounts::notMeasured},
    };
    for (const auto& g : groups) {
        bool titled = false;
        for (const GoalOutcome& o : all) {
            if (o.verdict != g.verdict)
                continue;
            // The exchange returns the old flag, so the title appears once, and a group without
            // goals prints nothing.
            if (!std::exchange(titled, true))
                std::printf("  %s:\n", g.title);
            std::printf("%s\n", qPrintable(outcomeLine(o)));
            ++(counts.*g.count);
        }
    }
    std::printf("%s%s\n", qPrintable(summaryLine(counts)), smoke() ? " (smoke run: not judged)" : "");
    std::fflush(stdout);
}

} // namespace oryn::bench
