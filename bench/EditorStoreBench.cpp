// The editor store's edit path on a 10,000-clip storyline: the time of one
// execute (edit, constraint pass, write-back, undo recording, log line queued)
// and the heap that 200 undo steps hold. Undo snapshots share unchanged clips,
// so the goal is 200 steps in under 2x the size of one timeline.

#include "Core/Store/CrashSafeUndoLog.h"
#include "Core/Store/EditorStore.h"
#include "Platform/Foundation/StandardLocations.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <memory>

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

size_t heapInUse() { return mallinfo2().uordblks; }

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
        StandardLocations::setOverrideRoot({});
    }
};

void BM_ExecuteOneEditAt10kClips(benchmark::State& state)
{
    Sandbox sandbox;
    EditorStore store(bigProject(), sandbox.defaults.get());
    store.setEditMode(state.range(0) ? TimelineEditMode::constrained : TimelineEditMode::position);
    // The first step copies the storyline into undo storage once; time the steady state.
    store.disableClip(QStringLiteral("clip-1"), true);
    qint64 i = 0;
    for (auto _ : state) {
        // One clip's flag, spread over the storyline; the clip list is rewritten each time.
        store.disableClip(QStringLiteral("clip-%1").arg((i * 37) % kClips), i % 2 == 0);
        ++i;
    }
    state.counters["undoSteps"] = double(store.undoStack().size());
    state.SetLabel(state.range(0) ? "constrained" : "position");
}
BENCHMARK(BM_ExecuteOneEditAt10kClips)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Heap held by 200 undo steps of one-clip edits, against one timeline's heap.
void BM_UndoMemory200StepsAt10kClips(benchmark::State& state)
{
    Sandbox sandbox;
    for (auto _ : state) {
        const size_t empty = heapInUse();
        std::optional<Project> project = bigProject();
        const size_t timelineBytes = heapInUse() - empty;

        EditorStore store(std::move(project), sandbox.defaults.get());
        store.setEditMode(TimelineEditMode::position);
        const size_t loaded = heapInUse();
        for (qint64 step = 0; step < 200; ++step) {
            if (state.range(0) == 0)
                store.disableClip(QStringLiteral("clip-%1").arg((step * 53) % kClips), true);
            else
                store.splitClip(QStringLiteral("clip-%1").arg((step * 53) % kClips),
                                store.currentTimeline()->primaryStoryline[(step * 53) % kClips].timelineStartFrame + 10);
        }
        CrashSafeUndoLog::flush();
        const size_t undoBytes = heapInUse() - loaded;
        state.counters["timelineMB"] = double(timelineBytes) / 1e6;
        state.counters["undo200MB"] = double(undoBytes) / 1e6;
        state.counters["ratio"] = double(undoBytes) / double(timelineBytes);
        state.counters["steps"] = double(store.undoStack().size());
    }
    state.SetLabel(state.range(0) == 0 ? "disable one clip per step" : "split one clip per step");
}
BENCHMARK(BM_UndoMemory200StepsAt10kClips)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
