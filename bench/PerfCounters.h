#pragma once

// User-space instructions and cycles counted by the processor (perf events, as
// `perf stat` counts them): figures that other programs on a loaded machine do not
// move, where CPU time grows with every cache another core evicts.

#include <sys/types.h>

#include <optional>
#include <vector>

namespace oryn::bench {

/// Instructions and cycles of user space; zero where the machine gave no counter.
struct Counts {
    double instructions = 0;
    double cycles = 0;
    bool counted = false; ///< the kernel gave the counters (perf_event_paranoid, a virtual machine)

    Counts& operator+=(const Counts& other);
};

/// Counters on some threads, started at construction and read by `read()`.
///
/// `thisThread()` counts the calling thread alone (the editing thread of an edit);
/// `thisProcess()` every thread this process has now and each thread and child
/// they start meanwhile (work handed to a pool counts as the caller's);
/// `inherited()` the calling thread and the threads and processes it starts
/// afterwards, whose counts join it when they end: a process started and waited
/// for is counted whole, as `perf stat` counts a command.
class PerfCounters {
public:
    static PerfCounters thisThread();
    static PerfCounters thisProcess();
    static PerfCounters inherited();

    PerfCounters(PerfCounters&& other) noexcept;
    PerfCounters& operator=(PerfCounters&&) = delete;
    PerfCounters(const PerfCounters&) = delete;
    ~PerfCounters();

    /// What the counters hold since they were made.
    Counts read() const;

private:
    PerfCounters() = default;
    void open(pid_t tid, bool inherit);

    std::vector<int> m_instructions;
    std::vector<int> m_cycles;
};

/// The median of each figure over `counts` (zero when none was counted).
Counts medianCounts(const std::vector<Counts>& counts);

} // namespace oryn::bench
