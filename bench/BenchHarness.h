#pragma once

// Measuring whole tasks against peer programs so that a ratio cannot mislead: CPU
// time (user + system, children included) beside wall time for every tool, with
// user-space instructions and cycles where the processor counts them, each
// peer's exit status and output checked before any ratio is printed, the machine's
// load average stated, and every goal printed beside its measured ratio and the load
// while its case ran; a miss over rounds that did not hold still is "unsteady, re-run"
// (see Verdicts.h).

#include "PerfCounters.h"
#include "Verdicts.h"

#include <QByteArray>
#include <QEventLoop>
#include <QFuture>
#include <QFutureWatcher>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <optional>
#include <vector>

namespace benchmark {
class State;
}

namespace oryn::bench {

/// One timed run of a tool.
struct Run {
    double wallSeconds = 0;
    double cpuSeconds = 0; ///< user + system, of the process and its waited-for children
    bool ok = false;
    QString failure; ///< why it is not ok: exit status, stderr's last line, a failed check
    double peakResidentMB = 0; ///< the process's peak resident memory; 0 when run in this process
    double userSeconds = 0; ///< user CPU alone, of the same processes
    Counts counts; ///< user-space instructions and cycles of the same processes (perf events)
    /// Page faults the kernel served without reading a file, of the same processes:
    /// above all first touches of memory fresh from the system.
    double minorFaults = 0;
    /// Huge pages the kernel faulted in, and faults that waited while it compacted
    /// memory for one, on the whole machine while the program ran (every process's,
    /// from /proc/vmstat); 0 for a run in this process.
    double hugePageFaults = 0;
    double compactionStalls = 0;
};

/// The system seconds of `run`: its CPU less its user time, never below 0 (the two
/// are read from clocks of different grain, so a run that made no system call can
/// come out a hair under its user time).
double systemSeconds(const Run& run);
/// The share of `run`'s CPU time spent in the kernel (system ÷ user + system); 0
/// for a run that took no CPU.
double kernelShare(const Run& run);

/// CPU seconds (user + system) this process has used so far, every thread, with
/// its waited-for children.
double cpuSecondsSoFar();

/// Runs `work` in this process. CPU time is this process's (every thread) and its
/// children's over the run, so keep other work out of the process meanwhile.
Run measureInProcess(const std::function<bool()>& work);

/// Runs a program to its end and takes its own resource usage from the kernel.
/// `stdoutPath` receives its standard output (empty: discarded).
///
/// The program is started by a small process of this program's own (see
/// runMeasuredSpawn) rather than straight from this one: a process made by
/// vfork, as posix_spawn makes it, keeps the peak resident memory of the process
/// it came from as its own, and one made by fork keeps the resident memory of
/// that process then, so a peer measured after a case that grew this process
/// would read at least this process's peak.
Run measureProcess(const QString& program, const QStringList& arguments, const QString& stdoutPath = {});
/// The largest peak resident memory (MB) of the programs measureProcess ran (of
/// those measureProcessesTogether ran, their sum) since the last call; restarts it.
double takeLargestMeasuredPeakMB();

/// A program and its arguments, for measureProcessesTogether.
struct Command {
    QString program;
    QStringList arguments;
};
/// Runs every one of `commands` at once, each as measureProcess runs one, and gives
/// them as one run: the CPU seconds of all of them, the wall time until the last
/// has ended, the sum of their peak resident memories (they were resident at
/// once); ok when each of them is, else the first failure. For a peer whose work
/// splits into independent parts (frames that no other frame changes) and would
/// otherwise leave most of the machine's cores idle: the CPU it spends is the
/// same, its wall time shorter.
Run measureProcessesTogether(const std::vector<Command>& commands);
/// Runs `commands` as measureProcess runs each, `atOnce` at a time (each starting
/// as another ends), and gives them as one run: the CPU seconds of all of them, the
/// wall time until the last has ended, the sum of the `atOnce` largest peak
/// resident memories (no more were resident at once); ok when each of them is, else
/// the first failure. For a peer that is many short programs (a probe per file):
/// one after another they leave all but one core idle and take the most wall time
/// of a run alone, for the same CPU. measureProcessesTogether is this with all at once.
Run measureProcessesSideBySide(const std::vector<Command>& commands, int atOnce);
/// Started as `PROGRAM --measure-spawned REPORT COMMAND ARGUMENTS…` (as
/// measureProcess starts it, before anything else in `main`): runs COMMAND as a
/// child, waits for it, writes the child's own peak resident memory, CPU and wall
/// time and wait status to REPORT and gives the child's exit status; nothing in
/// any other run.
std::optional<int> runMeasuredSpawn(int argc, char** argv);

/// A program and its arguments as the argv of posix_spawn: argv() stays valid
/// while this object lives.
class SpawnArguments {
public:
    SpawnArguments(std::vector<QByteArray> leading, const QStringList& arguments);
    char** argv() { return m_argv.data(); }

private:
    std::vector<QByteArray> m_storage;
    std::vector<char*> m_argv;
};

/// Work this program does in a child process of its own (`measureChildTask`), so
/// that the kernel's figures for that process (peak resident memory above all) are
/// the work's alone. `work` gets the arguments after the task's name; true when it
/// succeeded.
using ChildTask = std::function<bool(const QStringList& arguments)>;
/// Registers `task` under `name`; call it before `main` runs (a static object).
bool registerChildTask(const QString& name, ChildTask task);
/// Runs this program as a child that does only the task `name` with `arguments`.
/// `stdoutPath` receives what the child prints (empty: discarded).
Run measureChildTask(const QString& name, const QStringList& arguments, const QString& stdoutPath = {});
/// In a child started by `measureChildTask` (`arguments` are the program's): runs
/// its task and gives whether it succeeded; nothing in any other run.
std::optional<bool> runChildTask(const QStringList& arguments);

/// Checks a movie: its first video stream has `frames` frames (± `frameSlack`) and
/// the file lasts `seconds` (± 0.1 s). Nothing when it holds; the reason otherwise.
std::optional<QString> checkMovie(const QString& path, qint64 frames, double seconds, qint64 frameSlack = 1);
/// `run`, failed with the reason when the movie it wrote at `path` does not hold
/// (see `checkMovie`); the movie is removed either way.
Run checkedMovie(Run run, const QString& path, qint64 frames, double seconds, qint64 frameSlack = 1);

/// Bytes this process has allocated and not freed (malloc's own count, mapped
/// blocks included), whatever the kernel holds resident.
double heapInUseMB();

/// A line of /proc/self/status in MB ("VmHWM:", "VmRSS:"); 0 where it is missing.
double statusMB(const QByteArray& key);

/// The cores this process may run on (its affinity, not the machine's count).
int usableCores();

/// The machine's available memory now (MemAvailable), in MB; a very large figure
/// when it cannot be read.
double availableMemoryMB();

/// "load average 3.12 2.80 2.41 (8 cores)".
QString loadAverage();

double median(std::vector<double> values);

/// The mean cost of one iteration of a case: CPU time (this process, every thread),
/// the figure a goal judges, and wall time, printed beside it.
struct IterationTimes {
    double cpuMs = 0;
    double wallMs = 0;
};
/// Runs `work` once per iteration of `state`, with the wall clock as the manual
/// iteration time, and gives the means (also the "cpu_ms" and "mean_ms" counters).
IterationTimes meanIterationTimes(benchmark::State& state, const std::function<void()>& work);
/// This process's CPU time (every thread, children waited for) and the wall time
/// since it was made or restarted: a goal judges the CPU figure and prints the wall
/// one beside it (see cpuMsBesideWall).
class CpuStopwatch {
public:
    CpuStopwatch() { restart(); }
    void restart();
    double cpuSeconds() const;
    double wallSeconds() const;
    double cpuMs() const { return cpuSeconds() * 1000; }
    double wallMs() const { return wallSeconds() * 1000; }

private:
    double m_cpuStart = 0;
    qint64 m_wallStartNs = 0;
};
/// The unit of a goal judged on CPU milliseconds with the wall-clock figure second:
/// "ms of CPU (wall 12.3 ms)".
QString cpuMsBesideWall(double wallMs);

/// Turns the event loop until `done` holds, sleeping while no event comes (`done` is
/// looked at after every event and on a timer, once a millisecond at first and at
/// most 16 ms apart in a long wait, so a case waiting for work elsewhere neither
/// spins its thread nor counts wake-ups as its CPU); false when `timeoutMs` passed
/// first.
bool turnEventLoopUntil(const std::function<bool()>& done, int timeoutMs = 600'000);
/// Turns the event loop until `future` has finished, woken by the future itself and
/// not by a timer, so a wait of seconds for work elsewhere counts no wake-ups as the
/// caller's CPU; false when `timeoutMs` (a fault's bound) passed first.
template <typename T>
bool awaitFuture(const QFuture<T>& future, int timeoutMs = 600'000)
{
    QFutureWatcher<T> watcher;
    QEventLoop loop;
    QObject::connect(&watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    watcher.setFuture(future);
    if (!future.isFinished())
        loop.exec();
    return future.isFinished();
}
/// Turns the event loop for `ms` milliseconds, sleeping while no event comes.
void turnEventLoopFor(int ms);

/// The runs of one tool over the rounds of a comparison.
struct Tool {
    QString name;
    std::vector<Run> runs;

    bool allOk() const;
    QString firstFailure() const;
    double medianWall() const;
    double medianCpu() const;
    double medianPeakMB() const;
    double medianUser() const;
    double medianSystem() const; ///< the median of the runs' system CPU (user + system less user)
    double medianKernelShare() const; ///< the median of the runs' kernelShare
    double medianMinorFaults() const;
    Counts medianCounts() const;
};

/// A goal on the ratio ours ÷ peer of one measure ("cpu", "instructions", "kernel
/// share" (see kernelShare) or "peak memory", the last only for runs in processes of
/// their own). Never wall time, which other programs on the machine lengthen: a
/// goal on "wall" is recorded as not measured.
struct Goal {
    QString peer;
    QString measure = QStringLiteral("cpu");
    double atMost = 1.0;
};

/// Prints every tool's medians, then ours ÷ each peer for CPU and wall time, and
/// each goal beside its ratio as "met" or "not met" (recorded for the summary). A
/// tool that failed any round gets no ratio, only its failure; a goal whose peer did
/// not run (not installed) is "not measured". Returns false when a goal was not met
/// or a ratio could not be computed.
bool printComparison(const QString& task, const Tool& ours, const std::vector<Tool>& peers,
                     const std::vector<Goal>& goals, const QString& loadBefore, const QString& notes = {});

/// The fewest rounds a comparison runs (but in a smoke run): their median.
inline constexpr int kLeastRounds = 5;

/// "   <tool>: user 1.23 s, 4.5e+09 instructions, 6.7e+09 cycles (medians, user
/// space)", or the user time and why nothing was counted.
QString countsLine(const Tool& tool);
/// "   vs <peer>: user cpu ratio …, instructions ratio …, cycles ratio …" (ours ÷ the
/// peer's medians), without the counted ones where either side has no counts.
QString countsRatioLine(const Tool& ours, const Tool& peer);
/// "   <tool>: user 1.23 s, sys 0.12 s, kernel 8.9 % of CPU, 1.2e+05 minor faults
/// (medians)": where its CPU time went, from the kernel's own accounts.
QString kernelLine(const Tool& tool);
/// "   vs <peer>: kernel share ratio …, minor faults ratio …" (ours ÷ the peer's medians).
QString kernelRatioLine(const Tool& ours, const Tool& peer);

/// Rounds from ORYN_BENCH_ROUNDS (default `fallback`, at least kLeastRounds;
/// always 1 in a smoke run).
int rounds(int fallback);

/// Whether a comparison of `planned` rounds may stop after the `done` it ran: never
/// before kLeastRounds of them (or all planned, when fewer); when all have run, or
/// when at least half have and, for every tool, each measure a
/// goal judges (CPU time always) lies within 2 % across them. The median of all the
/// rounds would lie between those figures whatever the later rounds gave, so they
/// would not move it by more than 1 %: a steady figure needs no more rounds. For
/// the same reason it may also stop when, for every one of `goals` (the first of
/// `tools` is ours), ours ÷ the peer's lies on one side of the goal over the whole
/// range the rounds run allow: the later rounds could not change a verdict. After
/// one round, which shows no spread, only a ratio clear of every goal by a factor of
/// 1.5 ends it (a busy machine moves one round's ratio by far less).
bool roundsSettled(int done, int planned, const std::vector<const Tool*>& tools, const std::vector<Goal>& goals = {});

/// A smoke run (ORYN_BENCH_SMOKE=1, as CI runs it): every case once on small
/// inputs, to show that each still runs to its end. Its figures are not judged.
bool smoke();

/// Whether the peer programs run beside ours: not in a smoke run, which judges no
/// ratio, nor with ORYN_BENCH_ONLY_OURS=1. A comparison given a peer that did not
/// run prints ours alone and records that peer's goals as not measured.
bool peers();

/// The program's own folder for the application's data, caches and projects, made
/// at start and removed at exit, so no case reads or writes the user's folders. A
/// case that points `StandardLocations` at a folder of its own puts it back to this.
QString dataRoot();
void setDataRoot(const QString& root);

/// `full` normally, `small` in a smoke run.
template <typename T>
T pick(T full, T small)
{
    return smoke() ? small : full;
}

/// Seconds for a case's MinTime: `seconds` normally, next to none in a smoke run.
double minTime(double seconds);

/// Notes a goal's outcome for the summary at the end of the run, replacing an
/// earlier outcome of the same goal (a case may run more than once), with the
/// machine's load since the case began beside it (see MachineLoad.h).
void recordGoal(const QString& goal, const QString& measured, Verdict verdict);

/// A case whose work ended in a refusal, "no edit" or a failed run instead of the
/// work it names measured nothing: its goal is recorded "not met" with `why` (see
/// recordRefusal), the goal's line is printed at once, and `state`'s case fails with
/// `why`. A case judged on a ratio or a time calls this with its answer before any
/// figure is judged.
void failOnRefusal(benchmark::State& state, const QString& goal, const QString& why);
/// Records `goal` "not met" with "refused, nothing measured: `why`" as its measure,
/// in place of any figure recorded for it before.
void recordRefusal(const QString& goal, const QString& why);

/// A recorded goal's line: "   goal <goal>: measured <measured>, met [<load>]" (or
/// "not met", "unsteady, re-run", or "not measured (<why>)" where a peer is missing
/// or a run failed).
QString goalLine(const QString& goal);

/// Judges `value` against "at most `limit`" and records it; true when met.
bool judgeAtMost(const QString& goal, double value, double limit, const QString& unit);
/// The same for a figure measured over rounds (`rounds`, each round's figure; `value`
/// their median or the ratio of medians): a miss over rounds that spread past
/// kSteadySpread, the lowest of them meeting the goal, is "unsteady, re-run" (see
/// judgeRounds). True when met.
bool judgeRoundsAtMost(const QString& goal, double value, const std::vector<double>& rounds, double limit,
                       const QString& unit);

/// Every goal recorded so far, one a line, for a worker process to hand its
/// outcomes to the process that started it (see readGoalRecords).
QByteArray goalRecords();
/// Records the goals of `records`, as goalRecords() wrote them.
void readGoalRecords(const QByteArray& records);

/// Prints every goal of the run by its verdict (those not met first, then the
/// unsteady ones, those met and those not measured, each by name), then the count of
/// each in one line.
void printGoalSummary();

} // namespace oryn::bench
