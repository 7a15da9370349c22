// The edits a panel or the inspector applies to every selected clip, at 200, 2,000
// and 20,000 selected clips (the whole storyline): the panels' batch path and each
// batch edit of the store. As for the agent's edits, ten times the clips, from
// 2,000 to 20,000, may cost at most 11 times the instructions (callgrind), with the
// GUI thread's CPU time beside them.

#include "Actions/Apply/PanelApply.h"
#include "Actions/Apply/PanelApplyContext.h"
#include "AgentIntentCatalogue.h"
#include "AgentSandbox.h"
#include "BenchHarness.h"
#include "CallgrindCounts.h"
#include "Core/Store/CrashSafeUndoLog.h"
#include "Core/Store/EditorStore.h"

#include <benchmark/benchmark.h>
#include <valgrind/callgrind.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

namespace {

using namespace oryn;

// Each batch edit runs on a fresh store with every non-gap clip selected, and must leave exactly
// one undo step. The benchmark first times the edits on the calling thread, then has a child task
// repeat them under callgrind to count instructions, and judges growth by those counts where it
// has them. The child is given an edit's index in the shared table, not its name, so the table's
// order must be the same in both processes. This constant names the child task for registration
// and for launch alike.
constexpr char kBatchTask[] = "panel-batch-instructions";

// The name goes into labels and goals. The function gets the store and the ids of the selected
// clips.
struct BatchEdit {
    const char* name;
    std::function<void(EditorStore&, const QList<QString>&)> apply;
};

// A static inside the function is built at first use. That matters because batchArgs reads the
// table while benchmarks register, during static initialisation, when a namespace-scope table
// might not exist yet.
const std::vector<BatchEdit>& batchEdits()
{
    static const std::vector<BatchEdit> edits{
        {"panel, every selected clip",
         [](EditorStore& store, const QList<QString>&) {
             PanelApply::ClipEdit edit;
             // This edit ignores the ids and goes by the store's selection, so runBatch must set
             // that selection before applying.
             edit.target = PanelApply::Target::everySelected;
             edit.undoName = QStringLiteral("Apply Transition: Crossfade");
             edit.change = [](Clip& clip) {
                 TransitionEffect out;
                 out.type = QStringLiteral("crossfade");
                 out.durationFrames = 15;
                 clip.editDetails().transitionOut = out;
             };
             PanelApply::editClips(PanelApplyContext{store, {}, {}, {}}, edit);
         }},
        {"rating", [](EditorStore& store, const QList<QString>& ids) { store.setClipsRating(ids, 3); }},
        {"colour label",
         [](EditorStore& store, const QList<QString>& ids) { store.setClipsColorLabel(ids, QStringLiteral("red")); }},
        {"role",
         [](EditorStore& store, const QList<QString>& ids) {
             store.setClipsSemanticRole(ids, QStringLiteral("b-roll"));
         }},
        {"disable", [](EditorStore& store, const QList<QString>& ids) { store.setClipsDisabled(ids, true); }},
        {"volume", [](EditorStore& store, const QList<QString>& ids) { store.setClipsVolume(ids, 0.5); }},
        {"speed", [](EditorStore& store, const QList<QString>& ids) { store.setClipsSpeed(ids, 2); }},
        {"colour grade",
         [](EditorStore& store, const QList<QString>& ids) { store.setClipsColorGrade(ids, 0.2, 1.1, 0.9); }},
    };
    return edits;
}

// Counts the calling thread only; work done on other threads does not appear in it.
double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1000 + double(t.tv_nsec) / 1e6;
}

struct BatchRun {
    double cpuMs = 0;
    // True only if the edit left one undo step: an edit that did nothing, or made a step per clip,
    // fails.
    bool stepped = false;
};

// One batch edit of every storyline clip, selected, on a fresh store.
BatchRun runBatch(std::size_t edit, bench::AgentSandbox& sandbox, qint64 clips, const char* callgrindDump = nullptr)
{
    Project project = bench::agentBenchProject(clips);
    CrashSafeUndoLog::markSaved(project.id);
    // Flushed before the store exists, so that log work from setup or an earlier run does not fall
    // into this measurement.
    CrashSafeUndoLog::flush();
    EditorStore store(std::move(project), sandbox.defaults.get());
    const Timeline timeline = *store.currentTimeline();
    QList<QString> ids;
    // Gaps are left out of both the ids and the selection.
    for (const Clip& clip : timeline.primaryStoryline)
        if (clip.type != NLEClipType::gap)
            ids.append(clip.id);
    store.setSelectedClipIDs(QSet<QString>(ids.cbegin(), ids.cend()));
    // Counting starts after the project, store and selection are ready, and is zeroed, so setup
    // costs do not blur the growth ratio.
    if (callgrindDump) {
        CALLGRIND_START_INSTRUMENTATION;
        CALLGRIND_ZERO_STATS;
    }
    BatchRun run;
    const double started = threadCpuMs();
    batchEdits().at(edit).apply(store, ids);
    run.cpuMs = threadCpuMs() - started;
    if (callgrindDump) {
        // The flush comes before the dump, so the instructions include the log's work, while the
        // CPU time was already read above and leaves it out.
        CrashSafeUndoLog::flush();
        CALLGRIND_DUMP_STATS_AT(callgrindDump);
        CALLGRIND_STOP_INSTRUMENTATION;
    }
    run.stepped = store.undoStack().size() == 1;
    return run;
}

// Under callgrind: arguments EDIT CLIPS…, once uncounted first.
const bool kBatchTaskRegistered = bench::registerChildTask(QString::fromLatin1(kBatchTask), [](const QStringList& a) {
    bench::AgentSandbox sandbox;
    const std::size_t edit = std::size_t(a.value(0).toLongLong());
    // Needs a known edit and at least one size. A negative index wraps to a huge unsigned value
    // and is refused here too.
    if (edit >= batchEdits().size() || a.size() < 2)
        return false;
    // The warm-up uses the first size, so one-time costs such as building the table are not
    // charged to the smallest count and do not flatter the ratio.
    runBatch(edit, sandbox, a.at(1).toLongLong());
    bool ok = true;
    for (qsizetype i = 1; i < a.size(); ++i) {
        const qint64 clips = a.at(i).toLongLong();
        const QByteArray name = bench::callgrindDumpName(clips).toLatin1();
        // The run stands before "&& ok" so that every size is still run and dumped after one has
        // failed.
        ok = runBatch(edit, sandbox, clips, name.constData()).stepped && ok;
    }
    return ok;
});

void BM_PanelBatchScaling(benchmark::State& state)
{
    const std::size_t edit = std::size_t(state.range(0));
    const QString name = QString::fromLatin1(batchEdits().at(edit).name);
    const std::vector<qint64> sizes =
        bench::smoke() ? std::vector<qint64>{20, 40, 80} : std::vector<qint64>{200, 2'000, 20'000};
    const QString load = bench::loadAverage();
    state.SetLabel(name.toStdString());
    for (auto _ : state) {
        bench::AgentSandbox sandbox;
        // Three slots, matching the three sizes in either list above.
        std::array<double, 3> cpuMs{};
        for (std::size_t k = 0; k < sizes.size(); ++k) {
            for (int i = 0; i < bench::pick(3, 1); ++i) {
                const BatchRun run = runBatch(edit, sandbox, sizes[k]);
                if (!run.stepped) {
                    state.SkipWithError("the batch did not make its one step");
                    return;
                }
                // Keeps the fastest of the runs, the one least disturbed by other load.
                cpuMs[k] = i == 0 ? run.cpuMs : std::min(cpuMs[k], run.cpuMs);
            }
        }
        // A smoke run checks only that each batch makes its one step; sizes this small say nothing
        // about growth.
        if (bench::smoke())
            continue;
        // When this process already runs under valgrind no child is started. The failure text
        // makes the code below fall back to CPU times.
        const bench::CallgrindCounts counted = RUNNING_ON_VALGRIND
            ? bench::CallgrindCounts{{}, QStringLiteral("not counted")}
            : bench::countUnderCallgrind(QString::fromLatin1(kBatchTask), {QString::number(edit)}, sizes);
        const bool callgrind = counted.failure.isEmpty();
        std::array<double, 3> cost = cpuMs;
        if (callgrind)
            for (std::size_t k = 0; k < sizes.size(); ++k)
                cost[k] = counted.instructions.at(sizes[k]);
        const double small = cost[1] / std::max(cost[0], 1e-9);
        // For example, 1,000,000 instructions at 2,000 clips and 10,500,000 at 20,000 give 10.5,
        // within the limit of 11. The tiny floor avoids dividing by zero.
        const double large = cost[2] / std::max(cost[1], 1e-9);
        std::printf("   batch edit scaling, %s:\n", qPrintable(name));
        for (std::size_t k = 0; k < sizes.size(); ++k)
            std::printf("      %lld clips: %.0f instructions, %.3f ms GUI-thread cpu\n",
                        static_cast<long long>(sizes[k]), callgrind ? cost[k] : 0.0, cpuMs[k]);
        std::printf("      ratios %.2fx, %.2fx (%s); %s\n", small, large,
                    callgrind ? "instructions (callgrind)" : qPrintable(QStringLiteral("cpu: ") + counted.failure),
                    qPrintable(load));
        std::fflush(stdout);
        state.counters["ratio_large"] = large;
        state.counters["cpu_ms_middle"] = cpuMs[1];
        // Thread CPU time varies from run to run while instruction counts hardly do, so the
        // fallback gets a looser limit.
        const double limit = callgrind ? 11 : 12.5;
        bench::judgeAtMost(
            QStringLiteral("Batch edit \"%1\" from 2,000 to 20,000 selected clips: %2 grow <= %3×")
                .arg(name, callgrind ? QStringLiteral("instructions (callgrind)") : QStringLiteral("thread CPU"))
                .arg(limit),
            large, limit,
            QStringLiteral("× (from 200: %1×, then %2×; %3)").arg(small, 0, 'f', 2).arg(large, 0, 'f', 2).arg(load));
        // A ratio alone would pass an edit that is slow at every size, so the middle size also has
        // a limit in milliseconds.
        bench::judgeAtMost(
            QStringLiteral("Batch edit \"%1\" of 2,000 selected clips: GUI-thread ms <= 50 ms").arg(name), cpuMs[1], 50,
            QStringLiteral("ms"));
    }
}

// Registers one case per table entry, so an edit added to the table is measured without further
// changes.
void batchArgs(benchmark::internal::Benchmark* b)
{
    for (std::size_t i = 0; i < batchEdits().size(); ++i)
        b->Arg(qint64(i));
}
BENCHMARK(BM_PanelBatchScaling)->Apply(batchArgs)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
