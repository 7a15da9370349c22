// The benchmark program's entry: every case in one process (or in workers of its own: see
// --jobs), with the widget application object on the offscreen platform (the canvas and window cases paint
// and lay out real widgets), created before any case runs and destroyed after the
// last, so no case makes an application object of its own. After the cases it
// prints every goal beside its measure. The exit status says whether every case
// ran to its end (a failed case is a fault); a goal not met does not change it.
//
// ORYN_BENCH_SMOKE=1 runs each case once on small inputs (as CI does). --headline runs
// only the headline set, each family's main case (`make bench`; see HeadlineSet.h). --jobs N runs
// the cases in up to N worker processes of this program (see BenchRunner.h); without
// it every case runs in this process. Started with --child-task, the program runs
// one task of a case in a process of its own (see bench::measureChildTask) and no
// case; started with --measure-spawned, it starts and measures another program (see
// bench::measureProcess) and does nothing else.

#include "BenchHarness.h"
#include "BenchRunner.h"
#include "CaseReporter.h"
#include "HeadlineSet.h"
#include "Platform/Foundation/HeapTrim.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

/// The program's own switches, taken out of the arguments before the benchmark
/// library reads them.
struct Switches {
    int jobs = 1; ///< --jobs N (or --jobs=N)
    bool headline = false; ///< --headline: only the headline set (see HeadlineSet.h)
    QString workerFolder; ///< with the worker's number: --bench-worker FOLDER N
    int workerIndex = -1;
    bool valid = true;
};

Switches takeSwitches(std::vector<char*>& arguments)
{
    Switches s;
    for (size_t i = 1; i < arguments.size();) {
        const std::string_view a(arguments[i]);
        size_t taken = 0;
        if (a == "--jobs" && i + 1 < arguments.size()) {
            s.jobs = std::atoi(arguments[i + 1]);
            taken = 2;
        } else if (a.starts_with("--jobs=")) {
            s.jobs = std::atoi(arguments[i] + 7);
            taken = 1;
        } else if (a == "--headline") {
            s.headline = true;
            taken = 1;
        } else if (a == oryn::bench::kWorkerSwitch && i + 2 < arguments.size()) {
            s.workerFolder = QString::fromLocal8Bit(arguments[i + 1]);
            s.workerIndex = std::atoi(arguments[i + 2]);
            taken = 3;
        }
        if (taken == 0) {
            ++i;
            continue;
        }
        arguments.erase(arguments.begin() + std::ptrdiff_t(i), arguments.begin() + std::ptrdiff_t(i + taken));
    }
    s.valid = s.jobs >= 1;
    return s;
}

} // namespace

int main(int argc, char** argv)
{
    // A small starter of a program to measure does that and nothing else.
    if (const std::optional<int> status = oryn::bench::runMeasuredSpawn(argc, argv))
        return *status;
    // The heap as the application sets it up, so our figures are its figures.
    oryn::HeapTrim::capArenas();
    oryn::HeapTrim::keepFrameBlocks();
    oryn::HeapTrim::smallPagesOnly();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    std::vector<char*> arguments(argv, argv + argc);
    const Switches switches = takeSwitches(arguments);
    if (!switches.valid) {
        std::fprintf(stderr, "--jobs takes a number of workers, 1 or more\n");
        return 2;
    }
    // The headline set is a filter over the cases: given to the workers too, so the
    // listing that shares the cases out names only these.
    static std::string headlineSwitch;
    if (switches.headline) {
        if (std::any_of(arguments.begin(), arguments.end(),
                        [](const char* a) { return std::string_view(a).starts_with("--benchmark_filter"); })) {
            std::fprintf(stderr, "--headline selects its own cases: give it no --benchmark_filter\n");
            return 2;
        }
        headlineSwitch =
            "--benchmark_filter=" + oryn::bench::headlineFilter(oryn::bench::headlineCases()).toStdString();
        arguments.insert(arguments.begin() + 1, headlineSwitch.data());
    }
    // What the workers are given: the arguments as they came, but for the switches.
    QStringList forwarded;
    for (size_t i = 1; i < arguments.size(); ++i)
        forwarded << QString::fromLocal8Bit(arguments[i]);
    const bool workers = switches.jobs > 1 && switches.workerIndex < 0;
    if (workers && std::any_of(arguments.begin(), arguments.end(), [](const char* a) {
            return std::string_view(a).starts_with("--benchmark_out");
        })) {
        std::fprintf(stderr, "--benchmark_out is not written with --jobs: each worker reports on its own\n");
        return 2;
    }
    // A smoke run ends each case after one iteration, MinTime cases included
    // (their MinTime is next to none then: see bench::minTime).
    static char smokeMinTime[] = "--benchmark_min_time=0.000001";
    if (oryn::bench::smoke())
        arguments.insert(arguments.begin() + 1, smokeMinTime);
    // Initialize() takes the library's switches out of the arguments.
    const bool listing = std::any_of(arguments.begin(), arguments.end(), [](const char* a) {
        return std::string_view(a).starts_with("--benchmark_list_tests");
    });
    int count = int(arguments.size());
    arguments.push_back(nullptr);

    int failed = 0;
    {
        // Caches the cases fill (stabilisation, renders, thumbnails) and the settings
        // and projects they write stay out of the user's folders.
        QTemporaryDir dataRoot(QDir::tempPath() + QStringLiteral("/oryn-bench-XXXXXX"));
        if (!dataRoot.isValid()) {
            std::fprintf(stderr, "Cannot make a data folder for the benchmarks: %s\n",
                         qPrintable(dataRoot.errorString()));
            return 2;
        }
        oryn::bench::setDataRoot(dataRoot.path());
        QApplication app(count, arguments.data());
        // A child started to measure one task by itself does that and nothing else.
        if (const std::optional<bool> child = oryn::bench::runChildTask(QCoreApplication::arguments()))
            return *child ? 0 : 1;
        if (workers && !listing)
            return oryn::bench::runInWorkers(switches.jobs, forwarded,
                                             switches.headline ? oryn::bench::headlineCases() : QStringList());
        benchmark::Initialize(&count, arguments.data());
        if (benchmark::ReportUnrecognizedArguments(count, arguments.data()))
            return 2;
        if (switches.workerIndex >= 0) {
            const int status = oryn::bench::runAsWorker(switches.workerFolder, switches.workerIndex);
            benchmark::Shutdown();
            return status;
        }
        oryn::bench::CaseReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        benchmark::Shutdown();
        if (listing)
            return 0;

        oryn::bench::CaseReporter::printDearest(reporter.costs, 15);
        oryn::bench::printGoalSummary();
        for (const std::string& f : reporter.failed)
            std::printf("FAILED %s\n", f.c_str());
        failed = int(reporter.failed.size());
        std::fflush(stdout);
    }
    return failed == 0 ? 0 : 1;
}
