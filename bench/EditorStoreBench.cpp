// The editor store's edit path at 10,000 and 100,000 clips: the time of one
// edit of each kind (edit, constraint pass, write-back, undo recording, log line
// queued) and the heap that 200 undo steps hold. Undo snapshots share unchanged
// clips, so the goal is 200 steps in under 2x the size of one timeline.

#include "BenchHarness.h"
#include "Core/Engine/FrameMath.h"
#include "Core/Engine/Timeline/AddClipCommand.h"
#include "Core/Engine/Timeline/BladeClipCommand.h"
#include "Core/Engine/Timeline/DeleteClipCommand.h"
#include "Core/Engine/Timeline/MoveClipCommand.h"
#include "Core/Engine/Timeline/RenameClipCommand.h"
#include "Core/Engine/Timeline/RollTrimCommand.h"
#include "Core/Engine/Timeline/SetClipSpeedCommand.h"
#include "Core/Engine/Timeline/SlideClipCommand.h"
#include "Core/Engine/Timeline/SlipClipCommand.h"
#include "Core/Engine/Timeline/TrimClipCommand.h"
#include "Core/Store/CrashSafeUndoLog.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/TimelineViewState.h"
#include "HeadlineSet.h"
#include "PerfCounters.h"
#include "Platform/Foundation/StandardLocations.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <valgrind/callgrind.h>

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <memory>
#include <vector>

namespace {

using namespace oryn;

constexpr qint64 kClips = 10'000;

Timeline bigTimeline()
{
    Timeline timeline;
    timeline.id = QStringLiteral("T1");
    timeline.name = QStringLiteral("Main");
    qint64 start = 0;
    for (qint64 i = 0; i < kClips; ++i) {
        Clip clip;
        clip.id = QStringLiteral("clip-%1").arg(i);
        clip.name = QStringLiteral("Shot %1").arg(i);
        clip.assetId = QStringLiteral("asset-%1").arg(i % 50);
        clip.timelineStartFrame = start;
        clip.durationFrames = 48 + i % 24;
        clip.sourceOutFrame = clip.durationFrames;
        start += clip.durationFrames;
        timeline.primaryStoryline.append(clip);
    }
    timeline.durationFrames = start;
    return timeline;
}

Project bigProject()
{
    Project project;
    project.id = QStringLiteral("BENCH");
    project.timelines.append(bigTimeline());
    return project;
}

double processCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

/// The calling thread's CPU time: the editing thread's own share of an edit,
/// which neither the journal's worker nor other programs on the machine change.
double threadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// The heap's own bytes in use, its large (mapped) blocks, and the clip nodes,
// which live in a pool of their own.
size_t heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd + ClipList::liveNodeBytes();
}

/// Keeps the log and defaults in a scratch folder for the benchmark's life.
struct Sandbox {
    QTemporaryDir dir;
    std::unique_ptr<UserDefaults> defaults;
    Sandbox()
    {
        StandardLocations::setOverrideRoot(dir.path());
        defaults = std::make_unique<UserDefaults>(dir.path() + QStringLiteral("/defaults.ini"));
    }
    ~Sandbox()
    {
        CrashSafeUndoLog::flush();
        StandardLocations::setOverrideRoot(oryn::bench::dataRoot());
    }
};

// One store edit as the editor runs it (command, constraint pass, write-back,
// change notice, undo recording, log line), on a storyline of `clips` clips with
// a quarter as many connected clips on two lanes. Every kind of edit is timed
// separately and judged on the median CPU time of one edit: under 1.5 ms at
// 10,000 clips for ripple, delete, blade and move (2 ms for the others) and under
// 50 ms at 100,000, printed beside the measure.
// The kinds after undo + redo were added later, so the cases named before keep their
// numbers.
enum class Edit {
    disable,
    blade,
    moveConstrained,
    trimRipple,
    deleteConstrained,
    undoRedo,
    trim,
    slip,
    slide,
    roll,
    move,
    speed,
    rename,
    insert,
    last = insert
};

const char* editName(Edit edit)
{
    switch (edit) {
    case Edit::disable: return "disable clip";
    case Edit::blade: return "blade";
    case Edit::moveConstrained: return "move (constrained)";
    case Edit::trimRipple: return "trim end (ripple)";
    case Edit::deleteConstrained: return "delete (constrained)";
    case Edit::undoRedo: return "undo + redo";
    case Edit::trim: return "trim end";
    case Edit::slip: return "slip";
    case Edit::slide: return "slide";
    case Edit::roll: return "roll";
    case Edit::move: return "move";
    case Edit::speed: return "speed";
    case Edit::rename: return "rename";
    case Edit::insert: return "insert";
    }
    return "";
}

Project scaledProject(qint64 clips)
{
    Timeline timeline;
    timeline.id = QStringLiteral("T1");
    timeline.name = QStringLiteral("Main");
    qint64 start = 0;
    for (qint64 i = 0; i < clips; ++i) {
        Clip clip;
        clip.id = QStringLiteral("clip-%1").arg(i);
        clip.name = QStringLiteral("Shot %1").arg(i);
        clip.assetId = QStringLiteral("asset-%1").arg(i % 50);
        clip.timelineStartFrame = start;
        clip.durationFrames = 48 + i % 24;
        clip.sourceOutFrame = clip.durationFrames;
        start += clip.durationFrames;
        timeline.primaryStoryline.append(clip);
    }
    for (qint64 i = 0; i < clips / 4; ++i) {
        const Clip& parent = timeline.primaryStoryline.at(i * 4);
        Clip child;
        child.id = QStringLiteral("over-%1").arg(i);
        child.name = QStringLiteral("Overlay %1").arg(i);
        child.layerIndex = i % 2 == 0 ? 1 : -1;
        child.timelineStartFrame = parent.timelineStartFrame + 4;
        child.durationFrames = 20;
        child.sourceOutFrame = 20;
        child.parentClipId = parent.id;
        child.connectionFrame = child.timelineStartFrame;
        timeline.connectedClips.append(child);
    }
    timeline.durationFrames = start;
    Project project;
    project.id = QStringLiteral("BENCH");
    project.timelines.append(timeline);
    return project;
}

/// The edits a user makes by hand on one clip, as the timeline's tools make them.
enum class HandEdit { blade, moveConstrained, trimRipple, trim, deleteConstrained };

void runHandEdit(EditorStore& store, const Timeline& timeline, const Clip& target, HandEdit edit, qint64 i)
{
    switch (edit) {
    case HandEdit::blade:
        store.execute(std::make_shared<const BladeClipCommand>(timeline, QSet<QString>{target.id},
                                                               target.timelineStartFrame + 10));
        break;
    case HandEdit::moveConstrained:
        store.execute(std::make_shared<const MoveClipCommand>(timeline, target.id, target.timelineStartFrame + 100, 0,
                                                              TimelineEditMode::constrained));
        break;
    case HandEdit::trimRipple:
    case HandEdit::trim:
        store.execute(std::make_shared<const TrimClipCommand>(timeline, target.id, TimelineTrimEdge::end,
                                                              frames::endOf(target) - 1 - i % 2,
                                                              edit == HandEdit::trimRipple));
        break;
    case HandEdit::deleteConstrained:
        store.execute(std::make_shared<const DeleteClipCommand>(timeline, QSet<QString>{target.id},
                                                                TimelineEditMode::constrained));
        break;
    }
}

void BM_StoreEdit(benchmark::State& state)
{
    const qint64 clips = state.range(0);
    const auto edit = static_cast<Edit>(state.range(1));
    Sandbox sandbox;
    EditorStore store(scaledProject(clips), sandbox.defaults.get());
    store.viewState().setEditMode(edit == Edit::moveConstrained || edit == Edit::deleteConstrained
                                          || edit == Edit::trimRipple
                                      ? TimelineEditMode::constrained
                                      : TimelineEditMode::position);
    store.disableClip(QStringLiteral("clip-1"), true);
    qint64 i = 0;
    std::vector<double> wallMs;
    std::vector<double> cpuMs;
    std::vector<double> threadMs;
    const double runCpuStarted = processCpuSeconds();
    for (auto _ : state) {
        // Spread over the storyline, away from its ends.
        const Timeline timeline = *store.currentTimeline();
        const qsizetype index = 1 + (i * 7919) % (timeline.primaryStoryline.size() - 2);
        const Clip& target = timeline.primaryStoryline.at(index);
        const auto started = std::chrono::steady_clock::now();
        const double cpuStarted = processCpuSeconds();
        const double threadStarted = threadCpuSeconds();
        switch (edit) {
        case Edit::disable: store.disableClip(target.id, i % 2 == 0); break;
        case Edit::blade: runHandEdit(store, timeline, target, HandEdit::blade, i); break;
        case Edit::moveConstrained: runHandEdit(store, timeline, target, HandEdit::moveConstrained, i); break;
        case Edit::trimRipple: runHandEdit(store, timeline, target, HandEdit::trimRipple, i); break;
        case Edit::deleteConstrained: runHandEdit(store, timeline, target, HandEdit::deleteConstrained, i); break;
        case Edit::undoRedo:
            store.undo();
            store.redo();
            break;
        case Edit::trim: runHandEdit(store, timeline, target, HandEdit::trim, i); break;
        case Edit::slip:
            store.execute(std::make_shared<const SlipClipCommand>(timeline, target.id, i % 2 == 0 ? 2 : -2));
            break;
        case Edit::slide:
            store.execute(std::make_shared<const SlideClipCommand>(timeline, target.id,
                                                                   target.timelineStartFrame + (i % 2 == 0 ? 2 : -2)));
            break;
        case Edit::roll: {
            const Clip& next = timeline.primaryStoryline.at(index + 1);
            store.execute(std::make_shared<const RollTrimCommand>(timeline, target.id, next.id,
                                                                  frames::endOf(target) + (i % 2 == 0 ? 2 : -2)));
            break;
        }
        case Edit::move:
            store.execute(std::make_shared<const MoveClipCommand>(timeline, target.id, target.timelineStartFrame + 100,
                                                                  0, TimelineEditMode::position));
            break;
        case Edit::speed:
            store.execute(
                std::make_shared<const SetClipSpeedCommand>(timeline, target.id, i % 2 == 0 ? 2.0 : 1.0, false));
            break;
        case Edit::rename:
            store.execute(
                std::make_shared<const RenameClipCommand>(timeline, target.id, QStringLiteral("Renamed %1").arg(i)));
            break;
        case Edit::insert: {
            Clip clip;
            clip.id = QStringLiteral("inserted-%1").arg(i);
            clip.name = QStringLiteral("Inserted %1").arg(i);
            clip.assetId = QStringLiteral("asset-%1").arg(i % 50);
            clip.timelineStartFrame = target.timelineStartFrame;
            clip.durationFrames = 24;
            clip.sourceOutFrame = 24;
            store.execute(std::make_shared<const AddClipCommand>(timeline, clip, true));
            break;
        }
        }
        // The editor goes back to its event loop after every edit, and what the edit
        // left for a later turn of its thread (the undo steps it dropped) runs there:
        // that turn is part of the edit's cost.
        QCoreApplication::processEvents();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        cpuMs.push_back((processCpuSeconds() - cpuStarted) * 1000.0);
        threadMs.push_back((threadCpuSeconds() - threadStarted) * 1000.0);
        wallMs.push_back(seconds * 1000.0);
        state.SetIterationTime(seconds);
        ++i;
    }
    // Work an edit hands to the journal's and the history's workers runs after the
    // edit returns; the whole run's process CPU, their queues drained, counts it.
    CrashSafeUndoLog::flush();
    const double edits = double(std::max<qint64>(i, 1));
    const double runCpuMs = (processCpuSeconds() - runCpuStarted) * 1000.0 / edits;
    const double medianCpuMs = oryn::bench::median(cpuMs);
    const double medianThreadMs = oryn::bench::median(threadMs);
    const double medianWallMs = oryn::bench::median(wallMs);
    // Every edit of one clip keeps 1.5 ms; undo + redo is two steps and keeps 2 ms.
    const double goalMs = clips >= 100'000 ? 50.0 : (edit == Edit::undoRedo ? 2.0 : 1.5);
    state.counters["cpu_median_ms"] = medianCpuMs;
    state.counters["thread_cpu_median_ms"] = medianThreadMs;
    state.counters["wall_median_ms"] = medianWallMs;
    state.counters["cpu_per_edit_ms"] = runCpuMs;
    state.counters["goal_ms"] = goalMs;
    // Judged on CPU: on a shared machine the wall clock also counts the time
    // other programs held the core; it is printed as a second figure.
    const auto verdict = [&](double ms) { return ms <= goalMs ? QStringLiteral("met") : QStringLiteral("not met"); };
    state.SetLabel(QStringLiteral("%1, goal <= %2 ms cpu median: %3; %4")
                       .arg(QLatin1String(editName(edit)))
                       .arg(goalMs)
                       .arg(verdict(medianCpuMs), oryn::bench::loadAverage())
                       .toStdString());
    QString what = QString::fromLatin1(editName(edit));
    if (edit == Edit::trimRipple)
        what = QStringLiteral("Ripple trim");
    else if (edit == Edit::deleteConstrained)
        what = QStringLiteral("Constrained delete");
    else
        what = QStringLiteral("Store edit \"%1\"").arg(what);
    // Five runs of consecutive edits as the repetitions: the edits' places are spread
    // alike over each, so a run whose median lies far from the others' saw another
    // machine, not another edit.
    oryn::bench::judgeRoundsAtMost(
        QStringLiteral("%1 at %2 clips: cpu ms per edit (median) <= %3 ms")
            .arg(what, QLocale(QLocale::English).toString(clips))
            .arg(goalMs),
        medianCpuMs, oryn::bench::blockMedians(cpuMs, 5), goalMs,
        QStringLiteral("ms (editing thread %1 ms; wall %2 ms; whole run with the workers %3 ms per edit)")
            .arg(medianThreadMs, 0, 'f', 2)
            .arg(medianWallMs, 0, 'f', 2)
            .arg(runCpuMs, 0, 'f', 2));
}

// A smoke run edits at 10,000 clips only: its 100,000-clip cases would run at
// 10,000 too (see BM_StoreEdit), the same work twice.
void storeEditArgs(benchmark::internal::Benchmark* b)
{
    for (const qint64 clips : {10'000, 100'000}) {
        if (clips > 10'000 && oryn::bench::smoke())
            continue;
        for (int edit = 0; edit <= int(Edit::last); ++edit)
            b->Args({clips, edit});
    }
}
// Long enough for some twenty edits at 100,000 clips: each edits another place
// of the storyline, and a ripple's cost follows how many clips lie after it.
BENCHMARK(BM_StoreEdit)
    ->Apply(storeEditArgs)
    ->UseManualTime()
    ->MinTime(oryn::bench::minTime(2.0))
    ->Unit(benchmark::kMillisecond);
// Every edit kind at 10,000 clips (a mark names a case's arguments whole).
[[maybe_unused]] const bool storeEditIsHeadline = oryn::bench::headline(
    {"BM_StoreEdit/10000/0", "BM_StoreEdit/10000/1", "BM_StoreEdit/10000/2", "BM_StoreEdit/10000/3",
     "BM_StoreEdit/10000/4", "BM_StoreEdit/10000/5", "BM_StoreEdit/10000/6", "BM_StoreEdit/10000/7",
     "BM_StoreEdit/10000/8", "BM_StoreEdit/10000/9", "BM_StoreEdit/10000/10", "BM_StoreEdit/10000/11",
     "BM_StoreEdit/10000/12", "BM_StoreEdit/10000/13"});

// How an edit's cost grows with the timeline: the editing thread's user-space
// instructions for one edit of each kind at 10,000 and at 100,000 clips, at the
// same places of the storyline (the same fractions of it, since a ripple's work
// follows how many clips lie after it), and the ratio. A timeline ten times as long
// may cost at most ten times as much. Instructions, unlike CPU time, do not grow
// when other programs evict the caches, so the ratio holds on a loaded machine;
// CPU time is printed beside them.
enum class ScaledEdit { ripple, deleteConstrained, blade, moveConstrained, trim, undo };
constexpr ScaledEdit kScaledEdits[] = {ScaledEdit::ripple, ScaledEdit::deleteConstrained,
                                       ScaledEdit::blade,  ScaledEdit::moveConstrained,
                                       ScaledEdit::trim,   ScaledEdit::undo};

const char* scaledEditName(ScaledEdit edit)
{
    switch (edit) {
    case ScaledEdit::ripple: return "ripple trim";
    case ScaledEdit::deleteConstrained: return "delete (constrained)";
    case ScaledEdit::blade: return "blade";
    case ScaledEdit::moveConstrained: return "move (constrained)";
    case ScaledEdit::trim: return "trim end";
    case ScaledEdit::undo: return "undo";
    }
    return "";
}

struct EditCost {
    double instructions = 0; ///< median of the editing thread's, one edit
    double cycles = 0;
    double threadMs = 0; ///< median editing-thread CPU, one edit
    double processInstructions = 0; ///< every thread's over the run, journal drained, per edit
};

EditCost measureEdits(qint64 clips, ScaledEdit edit, int edits)
{
    Sandbox sandbox;
    EditorStore store(scaledProject(clips), sandbox.defaults.get());
    store.viewState().setEditMode(edit == ScaledEdit::moveConstrained || edit == ScaledEdit::deleteConstrained
                                          || edit == ScaledEdit::ripple
                                      ? TimelineEditMode::constrained
                                      : TimelineEditMode::position);
    std::vector<oryn::bench::Counts> counts;
    std::vector<double> threadMs;
    CrashSafeUndoLog::flush();
    const oryn::bench::PerfCounters process = oryn::bench::PerfCounters::thisProcess();
    for (int i = 0; i < edits; ++i) {
        const Timeline timeline = *store.currentTimeline();
        // The same fractions of the storyline at every size, away from its ends.
        const double at = 0.05 + 0.9 * std::fmod(0.5 + i * 0.6180339887, 1.0);
        const qsizetype index = 1 + qsizetype(at * double(timeline.primaryStoryline.size() - 3));
        const Clip& target = timeline.primaryStoryline.at(index);
        if (edit == ScaledEdit::undo)
            store.disableClip(target.id, true);
        const double threadStarted = threadCpuSeconds();
        const oryn::bench::PerfCounters thread = oryn::bench::PerfCounters::thisThread();
        // Under callgrind, where the processor gives no counters, only the edits count.
        CALLGRIND_TOGGLE_COLLECT;
        switch (edit) {
        case ScaledEdit::ripple: runHandEdit(store, timeline, target, HandEdit::trimRipple, i); break;
        case ScaledEdit::trim: runHandEdit(store, timeline, target, HandEdit::trim, i); break;
        case ScaledEdit::deleteConstrained: runHandEdit(store, timeline, target, HandEdit::deleteConstrained, i); break;
        case ScaledEdit::blade: runHandEdit(store, timeline, target, HandEdit::blade, i); break;
        case ScaledEdit::moveConstrained: runHandEdit(store, timeline, target, HandEdit::moveConstrained, i); break;
        case ScaledEdit::undo: store.undo(); break;
        }
        CALLGRIND_TOGGLE_COLLECT;
        counts.push_back(thread.read());
        threadMs.push_back((threadCpuSeconds() - threadStarted) * 1000.0);
    }
    CrashSafeUndoLog::flush();
    CALLGRIND_DUMP_STATS_AT(QStringLiteral("%1 edits, %2 at %3 clips")
                                .arg(edits)
                                .arg(QLatin1String(scaledEditName(edit)))
                                .arg(clips)
                                .toLatin1()
                                .constData());
    EditCost cost;
    const oryn::bench::Counts median = oryn::bench::medianCounts(counts);
    cost.instructions = median.instructions;
    cost.cycles = median.cycles;
    cost.threadMs = oryn::bench::median(threadMs);
    cost.processInstructions = process.read().instructions / double(std::max(edits, 1));
    return cost;
}

void BM_EditScaling(benchmark::State& state)
{
    const auto edit = static_cast<ScaledEdit>(state.range(0));
    const qint64 small = oryn::bench::pick<qint64>(10'000, 1'000);
    const qint64 large = small * 10;
    const int edits = RUNNING_ON_VALGRIND ? 5 : oryn::bench::pick(41, 3);
    const QString load = oryn::bench::loadAverage();
    const QString goal = QStringLiteral("Edit \"%1\" from 10,000 to 100,000 clips: instructions <= 10x")
                             .arg(QLatin1String(scaledEditName(edit)));
    for (auto _ : state) {
        const EditCost a = measureEdits(small, edit, edits);
        const EditCost b = measureEdits(large, edit, edits);
        const bool counted = a.instructions > 0 && b.instructions > 0;
        const auto line = [&](qint64 clips, const EditCost& cost) {
            if (counted)
                return QStringLiteral("%1 clips: %2 instructions, %3 cycles, %4 ms cpu (every thread, the journal's "
                                      "worker included: %5 instructions an edit)")
                    .arg(clips)
                    .arg(cost.instructions, 0, 'f', 0)
                    .arg(cost.cycles, 0, 'f', 0)
                    .arg(cost.threadMs, 0, 'f', 3)
                    .arg(cost.processInstructions, 0, 'f', 0);
            return QStringLiteral("%1 clips: %2 ms cpu (instructions not counted: the processor gives no counters "
                                  "here)")
                .arg(clips)
                .arg(cost.threadMs, 0, 'f', 3);
        };
        const double ratio = counted ? b.instructions / a.instructions : b.threadMs / std::max(a.threadMs, 1e-9);
        std::printf("   edit scaling, %s, median of %d edits on the editing thread:\n      %s\n      %s\n      "
                    "ratio %.2fx (%s); %s\n",
                    scaledEditName(edit), edits, qPrintable(line(small, a)), qPrintable(line(large, b)), ratio,
                    counted ? "instructions" : "cpu time", qPrintable(load));
        std::fflush(stdout);
        state.counters["ratio"] = ratio;
        if (oryn::bench::smoke())
            continue;
        if (!counted) {
            oryn::bench::recordGoal(goal,
                                    QStringLiteral("cpu time %1x (%2 vs %3 ms); no instruction counter here")
                                        .arg(ratio, 0, 'f', 2)
                                        .arg(b.threadMs, 0, 'f', 2)
                                        .arg(a.threadMs, 0, 'f', 3),
                                    oryn::bench::Verdict::notMeasured);
            continue;
        }
        oryn::bench::judgeAtMost(goal, ratio, 10.0,
                                 QStringLiteral("x (%1 vs %2 instructions an edit; %3 vs %4 ms cpu; %5)")
                                     .arg(b.instructions, 0, 'f', 0)
                                     .arg(a.instructions, 0, 'f', 0)
                                     .arg(b.threadMs, 0, 'f', 2)
                                     .arg(a.threadMs, 0, 'f', 3)
                                     .arg(load));
    }
    state.SetLabel(scaledEditName(edit));
}
void editScalingArgs(benchmark::internal::Benchmark* b)
{
    for (const ScaledEdit edit : kScaledEdits)
        b->Arg(int(edit));
}
BENCHMARK(BM_EditScaling)->Apply(editScalingArgs)->Iterations(1)->Unit(benchmark::kMillisecond);
[[maybe_unused]] const bool editScalingIsHeadline = oryn::bench::headline({"BM_EditScaling"});

// Heap held by 200 undo steps of one-clip edits, against one timeline's heap.
void BM_UndoMemory200StepsAt10kClips(benchmark::State& state)
{
    Sandbox sandbox;
    for (auto _ : state) {
        const size_t empty = heapInUse();
        std::optional<Project> project = bigProject();
        const size_t timelineBytes = heapInUse() - empty;

        EditorStore store(std::move(project), sandbox.defaults.get());
        store.viewState().setEditMode(TimelineEditMode::position);
        const size_t loaded = heapInUse();
        for (qint64 step = 0; step < 200; ++step) {
            if (state.range(0) == 0)
                store.disableClip(QStringLiteral("clip-%1").arg((step * 53) % kClips), true);
            else
                store.splitClip(QStringLiteral("clip-%1").arg((step * 53) % kClips),
                                store.currentTimeline()->primaryStoryline[(step * 53) % kClips].timelineStartFrame
                                    + 10);
        }
        CrashSafeUndoLog::flush();
        const size_t undoBytes = heapInUse() - loaded;
        state.counters["timelineMB"] = double(timelineBytes) / 1e6;
        state.counters["undo200MB"] = double(undoBytes) / 1e6;
        state.counters["ratio"] = double(undoBytes) / double(timelineBytes);
        state.counters["steps"] = double(store.undoStack().size());
        oryn::bench::judgeAtMost(
            QStringLiteral("Undo history of 200 steps (%1) at 10,000 clips: heap <= 2x one timeline's")
                .arg(QLatin1String(state.range(0) == 0 ? "disable one clip per step" : "split one clip per step")),
            double(undoBytes) / double(timelineBytes), 2.0, QStringLiteral("x"));
    }
    state.SetLabel(state.range(0) == 0 ? "disable one clip per step" : "split one clip per step");
}
BENCHMARK(BM_UndoMemory200StepsAt10kClips)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
