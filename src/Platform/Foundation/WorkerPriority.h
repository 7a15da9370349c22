#pragma once

namespace oryn::WorkerPriority {

/// How far below the application's main thread the workers run, in nice steps.
/// The GUI thread and the sound threads stay at the main thread's level, so when
/// the workers keep every core busy (playing back a heavy timeline) the scheduler
/// still gives those a core as soon as they wake, and the workers take what is left.
/// At the main thread's level, the GUI thread playing a graded 1080p timeline on
/// two cores waited more than 4 ms for a core about 40 times in 3 s; five steps
/// down, once to three times; ten (the usual step for background work), at most once.
constexpr int kNiceSteps = 10;

/// The kinds of work the application runs off its main thread. What someone
/// watches or waits on in front of them (the viewer's decoding and drawing, the
/// export they started themselves) runs at the main thread's level, so other
/// programs on the machine take no more than their share from it; background work
/// (analyses, proxies, exports waiting in the render queue) runs `kNiceSteps`
/// below, so it never takes the cores from the viewer or from other programs.
enum class WorkKind { viewer, directExport, analysis, proxy, queuedExport };

/// Whether work of `kind` runs below the main thread.
constexpr bool runsLowered(WorkKind kind)
{
    return kind != WorkKind::viewer && kind != WorkKind::directExport;
}

/// How many nice steps below the main thread work of `kind` runs.
constexpr int niceStepsFor(WorkKind kind)
{
    return runsLowered(kind) ? kNiceSteps : 0;
}

/// Whether the calling thread runs below the main thread (it did background work,
/// or was started by a thread that did): what it asks of the shared pools then
/// runs lowered too.
bool thisThreadIsLowered();

/// Moves the calling thread to the workers' level: `kNiceSteps` nice steps above
/// the main thread's value (at most 19). Cheap after the first call on a thread,
/// and never raises a thread already at or below that level, so a thread started
/// by a worker (which inherits its level) stays where it is. Threads cannot be
/// raised again without privileges: call it only on threads that do nothing but
/// background work, never on the GUI thread or a sound thread.
void lowerThisThread();

/// The calling thread's own nice value.
int niceOfThisThread();

/// How many nice steps lowerThisThread() moves a thread: `kNiceSteps`, unless the
/// program chose fewer with setLoweredStepsForTesting().
int loweredSteps();

/// For the test programs, before any worker starts: lowered threads move `steps`
/// (at least one) instead of `kNiceSteps`. A test waits on background work, and
/// ten steps down that work waits on every other program of a busy machine (an
/// export a test waited on starved for ten minutes beside a busy loop per core);
/// one step keeps lowered threads below the main thread, at most a fifth slower
/// than a program at its level.
void setLoweredStepsForTesting(int steps);

} // namespace oryn::WorkerPriority
