/*
 * Extends the library's console table so that each reported case is followed by its own cost in
 * wall and CPU seconds. Costs are differences between marks: the constructor sets the first
 * through restartCost(), and each ReportRuns() with runs in it stores the span since the last mark
 * and moves the mark on, so neighbouring costs adjoin. Work done between cases falls to the next
 * one unless restartCost() is called first. printDearest() needs none of this state and takes its
 * list as an argument.
 */
#include "CaseReporter.h"

#include "BenchHarness.h"
#include "MachineLoad.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include <unistd.h>

namespace oryn::bench {

CaseReporter::CaseReporter(bool printContext)
    : benchmark::ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular)
    , m_printContext(printContext)
{
    restartCost();
}

bool CaseReporter::ReportContext(const Context& context)
{
    // Once: a worker is handed one family after another.
    if (std::exchange(m_printContext, false))
        return ConsoleReporter::ReportContext(context);
    // What the library's own does, but for printing the machine's description.
    name_field_width_ = context.name_field_width;
    // With the header flag and the remembered counters cleared, the next family prints column
    // headings of its own.
    printed_header_ = false;
    prev_counters_.clear();
    return true;
}

void CaseReporter::ReportRuns(const std::vector<Run>& runs)
{
    for (const Run& run : runs)
        if (run.error_occurred)
            failed.push_back(run.benchmark_name() + ": " + run.error_message);
    ConsoleReporter::ReportRuns(runs);
    // runs.front() below needs at least one run; the mark stays put, so the time passes to the
    // next case.
    if (runs.empty())
        return;
    const double cpu = cpuSecondsSoFar();
    const double wall = double(m_clock.nsecsElapsed()) / 1e9;
    // With m_wall at 9.5 and the clock at 12.0, the case cost 2.5 s.
    costs.push_back({runs.front().benchmark_name(), wall - m_wall, cpu - m_cpu});
    m_wall = wall;
    m_cpu = cpu;
    // The table goes through a C++ stream and the cost through stdio, so each is flushed to keep
    // their order.
    GetOutputStream().flush();
    std::printf("   case cost: wall %.2f s, cpu %.2f s (set-up, peers and media included); %s\n",
                costs.back().wallSeconds, costs.back().cpuSeconds, qPrintable(loadSinceMark()));
    std::fflush(stdout);
    markLoadSpan();
}

void CaseReporter::restartCost()
{
    m_clock.start();
    m_wall = 0;
    m_cpu = cpuSecondsSoFar();
    markLoadSpan();
}

void CaseReporter::printDearest(const std::vector<Cost>& costs, size_t count)
{
    std::vector<Cost> sorted = costs;
    std::sort(sorted.begin(), sorted.end(), [](const Cost& a, const Cost& b) { return a.cpuSeconds > b.cpuSeconds; });
    double wall = 0, cpu = 0;
    for (const Cost& c : costs) {
        wall += c.wallSeconds;
        cpu += c.cpuSeconds;
    }
    std::printf("== Cases: %zu, wall %.1f s, cpu %.1f s (summed over the cases); the dearest by cpu:\n", costs.size(),
                wall, cpu);
    for (size_t i = 0; i < std::min(count, sorted.size()); ++i)
        std::printf("   %8.2f s cpu %8.2f s wall  %s\n", sorted[i].cpuSeconds, sorted[i].wallSeconds,
                    sorted[i].name.c_str());
    std::fflush(stdout);
}

} // namespace oryn::bench
