// Every kind of edit the timeline agent takes (its catalogue) at 200, 2,000 and
// 20,000 clips: ten times the clips, from 2,000 to 20,000, may cost at most 11
// times the instructions (a loop over the timeline per clip gives 100 times; the
// step from 200, printed beside it, is mostly the fixed costs of one edit). Instructions are counted by callgrind, in a
// child of this program run under valgrind that instruments the intent's call alone (building the project is not
// counted): figures that neither the machine's load nor its caches move, so a quadratic loop stands out at once where
// CPU time hides it in noise. Beside them, the GUI thread's CPU time in this process (the cheapest of three runs).
// Where valgrind is not installed, the processor's counters or the CPU time judge (the latter at 12.5×, with room for
// the larger working set's cache misses). A run at any size whose answer is not the kind's work (a refusal, "no
// edit"; see AgentIntentCatalogue.h) fails the case and its goal, the reason printed: no ratio is judged on it.

#include "AgentIntentCatalogue.h"
#include "AgentSandbox.h"
#include "BenchHarness.h"
#include "BenchMedia.h"
#include "CallgrindCounts.h"
#include "HeadlineSet.h"

#include <benchmark/benchmark.h>
#include <valgrind/callgrind.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

namespace {

using namespace oryn;

constexpr char kCountTask[] = "agent-intent-instructions";
constexpr double kInstructionsLimit = 11;
constexpr double kCpuLimit = 12.5;
// Every thread's CPU for one run past which the next size (ten times the work) is not
// run here nor under callgrind (fifty times slower).
constexpr double kProcessBudgetSeconds = 5;

QString goalText(const QString& kind)
{
    return QStringLiteral("Agent \"%1\" from 2,000 to 20,000 clips").arg(kind);
}

// Under callgrind: arguments KIND CLIPS…; each size's call is written out as a dump
// of its own (see dumpName).
const bool kCountTaskRegistered = bench::registerChildTask(QString::fromLatin1(kCountTask), [](const QStringList& a) {
    bench::AgentSandbox sandbox;
    const bench::AgentBenchMedia media = bench::agentBenchMedia(bench::fixtures());
    const qsizetype kind = a.value(0).toLongLong();
    bool ok = kind >= 0 && kind < bench::agentBenchKindCount() && a.size() > 1;
    // Once uncounted first: what the first run of a kind sets up for good (tables,
    // caches) is no part of any size's cost.
    if (ok)
        bench::runAgentBenchRequest(kind, sandbox, a.at(1).toLongLong(), media);
    for (qsizetype i = 1; ok && i < a.size(); ++i) {
        const qint64 clips = a.at(i).toLongLong();
        const QByteArray name = bench::callgrindDumpName(clips).toLatin1();
        const bench::AgentBenchRun run = bench::runAgentBenchRequest(kind, sandbox, clips, media, name.constData());
        if (!run.error.isEmpty()) {
            std::fprintf(stderr, "%s\n", qPrintable(run.error));
            ok = false;
        }
    }
    return ok;
});

struct InProcess {
    std::array<double, 3> cpuMs{};
    std::array<double, 3> instructions{}; ///< the processor's, where it counts them
    bool counted = true;
    qsizetype sizesRun = 0; ///< the sizes measured, from the smallest
    double processSeconds = 0; ///< every thread's CPU of the last run: work handed to jobs included
    QString answer;
    QString error;
};

// The cheapest of a few runs at each size: a figure other work can only make larger.
// A kind whose work elsewhere (each clip's sound measured, say) passes the budget at
// one size is not run at the next, ten times as long.
InProcess measureHere(qsizetype kind, const std::array<qint64, 3>& sizes)
{
    InProcess here;
    bench::AgentSandbox sandbox;
    const bench::AgentBenchMedia media = bench::agentBenchMedia(bench::fixtures());
    for (std::size_t k = 0; k < sizes.size(); ++k) {
        if (k > 0 && here.processSeconds > kProcessBudgetSeconds)
            break;
        for (int i = 0; i < bench::pick(3, 1); ++i) {
            const double processStarted = bench::cpuSecondsSoFar();
            const bench::AgentBenchRun run = bench::runAgentBenchRequest(kind, sandbox, sizes[k], media);
            here.processSeconds = bench::cpuSecondsSoFar() - processStarted;
            here.answer = bench::agentBenchAnswerText(run);
            // An answer other than the kind's work (a refusal, "no edit") at any size
            // measures nothing: the case ends there.
            if (!run.error.isEmpty()) {
                here.error = QStringLiteral("at %1 clips: %2").arg(sizes[k]).arg(run.error);
                return here;
            }
            here.counted = here.counted && run.counts.counted;
            here.cpuMs[k] = i == 0 ? run.cpuMs : std::min(here.cpuMs[k], run.cpuMs);
            here.instructions[k] =
                i == 0 ? run.counts.instructions : std::min(here.instructions[k], run.counts.instructions);
            // One run of a long one is enough: its figure is far above the noise.
            if (here.processSeconds > kProcessBudgetSeconds)
                break;
        }
        here.sizesRun = qsizetype(k + 1);
    }
    return here;
}

void BM_AgentIntentScaling(benchmark::State& state)
{
    const qsizetype kind = state.range(0);
    const QString name = bench::agentBenchKindName(kind);
    const std::array<qint64, 3> sizes =
        bench::smoke() ? std::array<qint64, 3>{120, 160, 200} : std::array<qint64, 3>{200, 2'000, 20'000};
    const QString load = bench::loadAverage();
    state.SetLabel(name.toStdString());
    for (auto _ : state) {
        const InProcess here = measureHere(kind, sizes);
        if (!here.error.isEmpty()) {
            bench::failOnRefusal(state, goalText(name), here.error);
            return;
        }
        if (here.sizesRun < qsizetype(sizes.size())) {
            const QString why = QStringLiteral("%1 s of CPU, every thread, at %2 clips: the next size is not run")
                                    .arg(here.processSeconds, 0, 'f', 1)
                                    .arg(sizes[std::size_t(here.sizesRun - 1)]);
            std::printf("   agent intent scaling, %s (%s): %s\n", qPrintable(name), qPrintable(here.answer.left(100)),
                        qPrintable(why));
            for (qsizetype k = 0; k < here.sizesRun; ++k)
                std::printf("      %lld clips: %.3f ms GUI-thread cpu\n", static_cast<long long>(sizes[std::size_t(k)]),
                            here.cpuMs[std::size_t(k)]);
            std::fflush(stdout);
            if (!bench::smoke())
                bench::recordGoal(goalText(name), why, bench::Verdict::notMeasured);
            continue;
        }
        // A smoke run shows that the cases run; it counts nothing under valgrind.
        const bench::CallgrindCounts counted = bench::smoke() || RUNNING_ON_VALGRIND
            ? bench::CallgrindCounts{{}, QStringLiteral("not counted")}
            : bench::countUnderCallgrind(QString::fromLatin1(kCountTask), {QString::number(kind)},
                                         std::vector<qint64>(sizes.cbegin(), sizes.cend()));
        const bool callgrind = counted.failure.isEmpty();
        std::array<double, 3> cost = here.cpuMs;
        QString measure = QStringLiteral("thread CPU");
        if (callgrind) {
            for (std::size_t k = 0; k < sizes.size(); ++k)
                cost[k] = counted.instructions.at(sizes[k]);
            measure = QStringLiteral("instructions (callgrind)");
        } else if (here.counted) {
            cost = here.instructions;
            measure = QStringLiteral("instructions");
        }
        const bool instructions = callgrind || here.counted;
        const double small = cost[1] / std::max(cost[0], 1e-9);
        const double large = cost[2] / std::max(cost[1], 1e-9);
        std::printf("   agent intent scaling, %s (%s):\n", qPrintable(name), qPrintable(here.answer.left(100)));
        for (std::size_t k = 0; k < sizes.size(); ++k)
            std::printf("      %lld clips: %.0f instructions, %.3f ms GUI-thread cpu\n",
                        static_cast<long long>(sizes[k]), callgrind ? cost[k] : here.instructions[k], here.cpuMs[k]);
        std::printf("      ratios %.2fx, %.2fx (%s%s); %s\n", small, large, qPrintable(measure),
                    callgrind ? "" : qPrintable(QStringLiteral(": ") + counted.failure), qPrintable(load));
        std::fflush(stdout);
        state.counters["ratio_small"] = small;
        state.counters["ratio_large"] = large;
        state.counters["cpu_ms_middle"] = here.cpuMs[1];
        if (bench::smoke())
            continue;
        const double limit = instructions ? kInstructionsLimit : kCpuLimit;
        bench::judgeAtMost(
            goalText(name) + QStringLiteral(": %1 grow <= %2×").arg(measure).arg(limit), large, limit,
            QStringLiteral("× (from 200: %1×, then %2×; %3)").arg(small, 0, 'f', 2).arg(large, 0, 'f', 2).arg(load));
    }
}

void kindArgs(benchmark::internal::Benchmark* b)
{
    for (qsizetype i = 0; i < bench::agentBenchKindCount(); ++i)
        b->Arg(i);
}
BENCHMARK(BM_AgentIntentScaling)->Apply(kindArgs)->Iterations(1)->Unit(benchmark::kMillisecond);
[[maybe_unused]] const bool agentIntentScalingIsHeadline = oryn::bench::headline({"BM_AgentIntentScaling"});

} // namespace
