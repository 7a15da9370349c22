#pragma once

// Runs the program's cases in worker processes of its own, several at once, so a
// whole run takes a fraction of the time one process needs.
//
// The unit of work is a family (the cases of one BENCHMARK line), so a case, its
// peers and its rounds always run in one process, one after the other: CPU figures
// are each process's own (and each peer's, from the kernel), so they hold beside
// other workers. Figures that the other workers would disturb (wall time, stalls of
// the GUI thread, frames dropped in real time, peak memory) belong to families that
// say so with runAlone(): they run after the others, one at a time, each in a fresh
// process. A smoke run judges nothing and runs every family beside the others.
//
// With --headline the program runs only the headline set (HeadlineSet.h), as
// `make bench` does; `make bench-all` runs every case.
//
// Workers take the next family from a shared counter as they become free, write
// each family's output as one block, and hand their goal outcomes, case costs and
// failures back in files; the starting process prints the goal summary over all of
// them. A worker that crashes fails its family and the run; the others go on. A
// worker whose resident memory has grown past a bound ends after its family and a
// fresh one takes its place, so the memory of many workers stays bounded. Their sum
// stays bounded too: a family starts only when the peak it took at the last run
// (kept beside the program, with the costs) fits beside the peaks of the families
// running, within the memory free when the run began, and the memory free now holds
// it; a family never measured is taken to need a worker's average share, and one
// starts whatever it needs when nothing else runs.

#include <QStringList>

#include <initializer_list>

namespace oryn::bench {

/// Declares families (by the name in their BENCHMARK line) whose figures other work
/// on the machine would disturb; call it before `main` runs (a static object).
bool runAlone(std::initializer_list<const char*> families);

/// Runs every case that `arguments` (the program's, without its name) select in up
/// to `jobs` workers, then prints the dearest cases, the run's wall and CPU time and
/// the goal summary; returns the program's exit status (0 when every case ran to its
/// end). `headlineMarks`, when the arguments select the headline set: a mark that
/// selects no case fails the run.
int runInWorkers(int jobs, const QStringList& arguments, const QStringList& headlineMarks = {});

/// The switch that starts a worker, followed by its folder and its number; main()
/// takes the three out of the arguments before the benchmark library reads them and
/// calls runAsWorker (after benchmark::Initialize).
inline constexpr char kWorkerSwitch[] = "--bench-worker";

/// A worker's life: takes families from the shared counter in `folder` and runs
/// them until none is left (or its memory asks for a fresh process); gives its exit
/// status. Worker 0 prints the machine's description before its first case.
int runAsWorker(const QString& folder, int index);

} // namespace oryn::bench
