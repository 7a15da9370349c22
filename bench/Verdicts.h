#pragma once

// How a goal's verdict is reached, apart from any measuring, so that the rules can be
// read in one place and tried with made-up figures.
//
// A goal is judged on a figure that other programs on the machine move little (CPU
// time of our process or thread and of each peer's process, or a count), taken over
// rounds in which ours and the peer take turns. A figure over its goal is a miss only
// when the rounds agree: when the highest round's figure is more than kSteadySpread
// over the lowest and the lowest would have met the goal, the measurement did not
// hold still (a busy machine, a page cache filling) and the verdict is "unsteady,
// re-run". Beside each verdict the run records how loaded the machine was while the
// case ran: the load average and the share of the machine's CPU that other
// processes took (MachineLoad).

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace oryn::bench {

enum class Verdict { met, notMet, unsteady, notMeasured };

/// The most the highest round's figure may lie over the lowest (as a fraction of the
/// lowest) for a miss to stand.
inline constexpr double kSteadySpread = 0.10;

/// How far `figures` spread: the highest over the lowest, less one (0.25: the highest
/// is 25 % over the lowest). 0 for fewer than two figures; infinity when the lowest is
/// not above zero.
double spreadOf(const std::vector<double>& figures);

/// The verdict on `value` (the figure judged, a median) against "at most `atMost`",
/// given the figure of each round (`rounds`, possibly empty): met when it holds;
/// unsteady when it does not but the rounds spread more than `steadySpread` and the
/// lowest round meets the goal; otherwise not met.
Verdict judgeRounds(double value, const std::vector<double>& rounds, double atMost,
                    double steadySpread = kSteadySpread);

/// The figure of each round of a comparison, ours ÷ the peer's: round by round when
/// both ran as many rounds (they took turns, so each pair saw about the same
/// machine); otherwise the two ends of the widest range the rounds allow (our lowest
/// over their highest, our highest over their lowest). Rounds whose peer figure is
/// not above zero are left out.
std::vector<double> roundRatios(const std::vector<double>& ours, const std::vector<double>& peer);

/// Repetitions from one long series of like measurements (the edits of a case, each
/// at another place): the median of each of `blocks` consecutive runs of `figures`,
/// as even in length as they divide. Fewer blocks when there are fewer figures;
/// none for none.
std::vector<double> blockMedians(const std::vector<double>& figures, int blocks);

/// What the kernel says the machine's processors did up to a moment, in seconds
/// summed over the cores, and what this process (with its waited-for children) used.
struct CpuTimes {
    double busySeconds = 0; ///< every core's time not idle nor waiting for the disk
    double totalSeconds = 0; ///< every core's time
    double ownSeconds = 0; ///< this process's CPU, its waited-for children included
};

/// The "cpu" line of /proc/stat (`stat`), in ticks of `ticksPerSecond`, as busy and
/// total seconds (ownSeconds left 0); nothing when the line is missing or short.
std::optional<CpuTimes> parseProcStat(const QByteArray& stat, double ticksPerSecond);

/// The machine's load between two moments: the shares of its whole CPU (every core)
/// that this process took and that all others took (time stolen by the hypervisor
/// counts as busy, hence as others').
struct LoadShare {
    double own = 0;
    double others = 0;
};
LoadShare loadBetween(const CpuTimes& before, const CpuTimes& after);

/// "load 12.30; others 61 % of the CPU, this run 4 %" from the one-minute load
/// average and `share` (the case's span); "load 12.30" when no span was measured.
QString loadNote(double loadAverage1, const std::optional<LoadShare>& share);

/// Goals by verdict, for the summary line at the end of a run.
struct VerdictCounts {
    int met = 0;
    int notMet = 0;
    int unsteady = 0;
    int notMeasured = 0;
};
/// "== 12 goals: 9 met, 1 not met, 1 unsteady (re-run), 1 not measured".
QString summaryLine(const VerdictCounts& counts);

} // namespace oryn::bench
