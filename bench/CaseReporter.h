#pragma once

// The benchmark program's console report: the library's table, each case that ended
// in an error, and what each case cost as a whole. The cost is wall and CPU time
// (every thread, and the peers and fixture encoders the case waited for) from the end
// of the case before, so a case's set-up and its media are counted, which the
// library's own figures leave out, with the machine's load over the same span.

#include <benchmark/benchmark.h>

#include <QElapsedTimer>

#include <string>
#include <vector>

namespace oryn::bench {

class CaseReporter : public benchmark::ConsoleReporter {
public:
    struct Cost {
        std::string name;
        double wallSeconds = 0;
        double cpuSeconds = 0;
    };

    /// Colours only on a terminal. The machine's description that the library prints
    /// is printed once, before the first case, and not at all without `printContext`.
    explicit CaseReporter(bool printContext = true);

    bool ReportContext(const Context& context) override;
    void ReportRuns(const std::vector<Run>& runs) override;

    /// Starts the next case's cost from now (after time spent outside any case).
    void restartCost();

    /// The `count` dearest of `costs` by CPU time, and the sums over all of them.
    static void printDearest(const std::vector<Cost>& costs, size_t count);

    std::vector<std::string> failed;
    std::vector<Cost> costs;

private:
    bool m_printContext = true;
    QElapsedTimer m_clock;
    double m_wall = 0;
    double m_cpu = 0;
};

} // namespace oryn::bench
