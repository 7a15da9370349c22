#include "BenchRunner.h"

#include "BenchHarness.h"
#include "CaseReporter.h"
#include "HeadlineSet.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSaveFile>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <limits>
#include <map>
#include <set>
#include <vector>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char** environ;

namespace oryn::bench {

namespace {

/// A worker whose resident memory passes this after a family ends makes room for a
/// fresh one (memory a case freed is often kept by the allocator).
constexpr double kWorkerRecycleMB = 2048;
/// Memory each worker may take on average (a smoke run's small inputs need far
/// less): the workers at once are at most the machine's available memory over this.
double workerBudgetMB()
{
    return smoke() ? 1024 : 2560;
}
/// Memory kept free beside the run's families (the system, a build, the files the
/// peers write into the page cache): a family starts only when its peak at the last
/// run fits with this to spare.
constexpr double kHeadroomMB = 1536;
/// The least a family is taken to need: a worker's own libraries and heap.
constexpr double kLeastFamilyMB = 256;

QStringList& aloneFamilies()
{
    static QStringList families;
    return families;
}

struct Family {
    QString name;
    QStringList cases;
    double plannedMB = 0; ///< what it is taken to need at once: its peak at the last run
};

/// The family of a case: its name up to the first '/' ("W1_Export60sSixClips" of
/// "W1_Export60sSixClips/iterations:1/manual_time").
QString familyOf(const QString& caseName)
{
    return caseName.section(QLatin1Char('/'), 0, 0);
}

/// The library's filter that selects exactly the cases of `family`.
QString filterOf(const Family& family)
{
    QStringList escaped;
    for (const QString& c : family.cases)
        escaped << filterLiteral(c);
    return QStringLiteral("^(%1)$").arg(escaped.join(QLatin1Char('|')));
}

QString programPath()
{
    return QCoreApplication::applicationFilePath();
}

bool writeWhole(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

QByteArray readWhole(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

/// The cases `arguments` select, grouped by family in the program's order, from a
/// listing run of the program; nothing (and `error`) when the listing failed.
std::optional<QList<Family>> listFamilies(const QStringList& arguments, const QString& folder, QString& error)
{
    const QString listing = folder + QStringLiteral("/cases");
    const Run run =
        measureProcess(programPath(), arguments + QStringList{QStringLiteral("--benchmark_list_tests=true")}, listing);
    if (!run.ok) {
        error = run.failure;
        return std::nullopt;
    }
    QList<Family> families;
    std::map<QString, qsizetype> at;
    for (const QByteArray& line : readWhole(listing).split('\n')) {
        const QString name = QString::fromUtf8(line.trimmed());
        if (name.isEmpty())
            continue;
        const QString family = familyOf(name);
        const auto known = at.find(family);
        if (known == at.end()) {
            at.emplace(family, families.size());
            families.append({family, {name}});
        } else {
            families[known->second].cases.append(name);
        }
    }
    return families;
}

/// Starts worker `index` on the phase written in `folder`; 0 when it could not start.
pid_t startWorker(const QString& folder, int index, const QStringList& arguments)
{
    SpawnArguments argv({QFile::encodeName(programPath()), QByteArray(kWorkerSwitch), QFile::encodeName(folder),
                         QByteArray::number(index)},
                        arguments);
    std::fflush(stdout);
    std::fflush(stderr);
    pid_t pid = 0;
    return posix_spawn(&pid, argv.argv()[0], nullptr, nullptr, argv.argv(), environ) == 0 ? pid : 0;
}

/// The phase's shared state in `folder`, read and written under the lock: "taken"
/// holds a '1' for each family a worker has taken, "reserved" the memory the families
/// running now are taken to need, "plan" each family's need and "budget" what the
/// families at once may need in all.
struct Shared {
    QByteArray taken;
    double reservedMB = 0;
};

Shared readShared(const QString& folder)
{
    return {readWhole(folder + QStringLiteral("/taken")), readWhole(folder + QStringLiteral("/reserved")).toDouble()};
}

void writeShared(const QString& folder, const Shared& shared)
{
    writeWhole(folder + QStringLiteral("/taken"), shared.taken);
    writeWhole(folder + QStringLiteral("/reserved"), QByteArray::number(std::max(0.0, shared.reservedMB), 'f', 1));
}

/// Whether a family needing `needMB` may start beside families that need `reservedMB`
/// (of `budgetMB` in all) with `freeMB` of the machine's memory available now. A
/// family always starts when nothing else runs, however large.
bool fitsBeside(double needMB, double reservedMB, double budgetMB, double freeMB)
{
    if (reservedMB < kLeastFamilyMB / 2)
        return true;
    return reservedMB + needMB <= budgetMB && needMB + kHeadroomMB <= freeMB;
}

/// The next family for a worker: the first not yet taken (they are in the order to
/// start them) that fits beside those running, its need reserved; it waits while
/// none fits. A family taken past one that does not fit leaves room for that one
/// too, so that it starts as soon as the large ones running now end instead of
/// being passed over until the run's end. -1 when every family is taken.
int takeFamily(int lock, const QString& folder, const std::vector<double>& plan, double budgetMB)
{
    while (true) {
        flock(lock, LOCK_EX);
        Shared shared = readShared(folder);
        const double freeMB = availableMemoryMB();
        bool left = false;
        double waitingMB = 0;
        for (int i = 0; i < int(shared.taken.size()) && i < int(plan.size()); ++i) {
            if (shared.taken.at(i) == '1')
                continue;
            left = true;
            if (!fitsBeside(plan[size_t(i)], shared.reservedMB + waitingMB, budgetMB, freeMB - waitingMB)) {
                if (waitingMB == 0)
                    waitingMB = plan[size_t(i)];
                continue;
            }
            shared.taken[i] = '1';
            shared.reservedMB += plan[size_t(i)];
            writeShared(folder, shared);
            flock(lock, LOCK_UN);
            return i;
        }
        flock(lock, LOCK_UN);
        if (!left)
            return -1;
        // The families running now are large: one of them ends, or the machine's
        // memory comes back, before the next starts.
        struct timespec pause {
            0, 250'000'000
        };
        nanosleep(&pause, nullptr);
    }
}

/// Gives back the need of a family that ended (or whose worker did).
void releaseFamily(int lock, const QString& folder, double needMB)
{
    flock(lock, LOCK_EX);
    Shared shared = readShared(folder);
    shared.reservedMB -= needMB;
    writeShared(folder, shared);
    flock(lock, LOCK_UN);
}

bool familiesLeft(const QString& folder)
{
    return readWhole(folder + QStringLiteral("/taken")).contains('0');
}

/// Copies what `from` holds to this process's standard output in one piece, with
/// the other workers kept out by `lock`.
void printBlock(int from, int lock)
{
    flock(lock, LOCK_EX);
    lseek(from, 0, SEEK_SET);
    char buffer[1 << 16];
    for (ssize_t n; (n = read(from, buffer, sizeof buffer)) > 0;) {
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = write(STDOUT_FILENO, buffer + done, size_t(n - done));
            if (w <= 0)
                break;
            done += w;
        }
    }
    flock(lock, LOCK_UN);
}

void flushEverything()
{
    std::cout.flush();
    std::cerr.flush();
    std::fflush(stdout);
    std::fflush(stderr);
}

/// One phase of a run: `families` shared out over up to `jobs` workers; a worker
/// ends after `perWorker` families (0: when none is left or its memory is high).
struct Phase {
    QString title;
    QList<Family> families;
    int jobs = 1;
    int perWorker = 0;
    double budgetMB = 0; ///< what the families running at once may need in all
};

/// Runs `phase`; a worker that did not end normally is noted in `failures`.
void runPhase(const Phase& phase, const QString& folder, const QStringList& arguments, int& nextIndex,
              std::vector<std::string>& failures)
{
    if (phase.families.isEmpty())
        return;
    QByteArray specs, names, plan;
    for (const Family& f : phase.families) {
        specs += filterOf(f).toUtf8() + '\n';
        names += f.name.toUtf8() + '\n';
        plan += QByteArray::number(f.plannedMB, 'f', 1) + '\n';
    }
    writeWhole(folder + QStringLiteral("/filters"), specs);
    writeWhole(folder + QStringLiteral("/families"), names);
    writeWhole(folder + QStringLiteral("/plan"), plan);
    writeWhole(folder + QStringLiteral("/per-worker"), QByteArray::number(phase.perWorker));
    writeWhole(folder + QStringLiteral("/budget"), QByteArray::number(phase.budgetMB, 'f', 1));
    const int lock = open(QFile::encodeName(folder + QStringLiteral("/lock")).constData(), O_RDWR | O_CREAT, 0644);
    const auto closeLock = qScopeGuard([lock] {
        if (lock >= 0)
            close(lock);
    });
    writeShared(folder, {QByteArray(phase.families.size(), '0'), 0});
    const int jobs = std::max(1, std::min(phase.jobs, int(phase.families.size())));
    QStringList firstFew;
    for (const Family& f : phase.families.mid(0, 3))
        firstFew << f.name;
    std::printf("== %s: %lld families in %d worker%s, starting with %s\n", qPrintable(phase.title),
                qlonglong(phase.families.size()), jobs, jobs == 1 ? "" : "s", qPrintable(firstFew.join(u", ")));
    std::fflush(stdout);
    QElapsedTimer clock;
    clock.start();
    std::map<pid_t, int> running;
    auto start = [&] {
        const int index = nextIndex++;
        if (const pid_t pid = startWorker(folder, index, arguments))
            running.emplace(pid, index);
        else
            failures.push_back("cannot start a worker process");
        return !running.empty();
    };
    for (int i = 0; i < jobs; ++i)
        if (!start())
            return;
    while (!running.empty()) {
        int status = 0;
        const pid_t pid = waitpid(-1, &status, 0);
        if (pid < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        if (running.erase(pid) == 0)
            continue;
        const bool normal = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (!normal) {
            // What it was running, and what that family had printed so far.
            const QString family = QString::fromUtf8(readWhole(folder + QStringLiteral("/running-%1").arg(pid)));
            const QByteArray output = readWhole(folder + QStringLiteral("/out-%1").arg(pid));
            std::fwrite(output.constData(), 1, size_t(output.size()), stdout);
            const QString how = WIFSIGNALED(status) ? QStringLiteral("was killed by signal %1").arg(WTERMSIG(status))
                                                    : QStringLiteral("exited with %1").arg(WEXITSTATUS(status));
            const QString what = family.isEmpty() ? QStringLiteral("a worker between cases") : family;
            failures.push_back(QStringLiteral("%1: its worker process %2").arg(what, how).toStdString());
            std::printf("   worker %d %s while running %s\n", int(pid), qPrintable(how), qPrintable(what));
            std::fflush(stdout);
        }
        // What a worker that stopped part way through a family had reserved.
        const QString holding = folder + QStringLiteral("/holding-%1").arg(pid);
        if (const double held = readWhole(holding).toDouble(); held > 0)
            releaseFamily(lock, folder, held);
        QFile::remove(holding);
        // A worker that ended with families left (its memory, or a crash) is replaced.
        if (familiesLeft(folder) && int(running.size()) < jobs)
            start();
    }
    std::printf("== %s: %.1f s\n", qPrintable(phase.title), double(clock.nsecsElapsed()) / 1e9);
    std::fflush(stdout);
}

/// Workers at once: `jobs`, within what the machine's free memory allows.
int workersWithinMemory(int jobs)
{
    const double free = availableMemoryMB();
    return std::clamp(int(std::min(free / workerBudgetMB(), double(jobs))), 1, jobs);
}

/// The file beside the program that keeps what each family's cases took, in wall
/// seconds, at its last run (a smoke run's small inputs in a file of their own), so
/// that the next run starts the dearest first; `seed` names the copy of the table
/// that comes with the sources, which the build puts there for a first run.
QString tablePath(const QString& base, bool seed)
{
    return QCoreApplication::applicationDirPath() + QLatin1Char('/') + base
        + (smoke() ? QStringLiteral("-smoke") : QString()) + (seed ? QStringLiteral("-seed") : QString())
        + QStringLiteral(".tsv");
}

QString costTablePath(bool seed = false)
{
    return tablePath(QStringLiteral("family-costs"), seed);
}

/// The same for each family's peak resident memory, in MB: its worker's and the
/// largest program it measured, together.
QString peakTablePath(bool seed = false)
{
    return tablePath(QStringLiteral("family-peaks"), seed);
}

/// Figures (seconds, MB) by family from a table of lines "figure<TAB>family".
std::map<QString, double> readCostTable(const QByteArray& table)
{
    std::map<QString, double> seconds;
    for (const QByteArray& line : table.split('\n')) {
        const QList<QByteArray> fields = line.split('\t');
        bool ok = false;
        const double s = fields.value(0).toDouble(&ok);
        if (fields.size() == 2 && ok && s >= 0)
            seconds[QString::fromUtf8(fields[1])] = s;
    }
    return seconds;
}

/// What each family cost at its last run: the table this program's runs keep, over
/// the one that comes with the sources (for a fresh build's first run).
std::map<QString, double> recorded(const QString& path, const QString& seedPath)
{
    std::map<QString, double> figures = readCostTable(readWhole(path));
    figures.merge(readCostTable(readWhole(seedPath)));
    return figures;
}

std::map<QString, double> recordedCosts()
{
    return recorded(costTablePath(), costTablePath(true));
}

/// `families` in the order to start them: by their cost at the last run, dearest
/// first, so no worker takes up a long family when the others are nearly done; a
/// family never seen before goes first (it may be long), the rest keep their order.
void dearestFirst(QList<Family>& families, const std::map<QString, double>& recorded)
{
    const auto cost = [&](const Family& f) {
        const auto known = recorded.find(f.name);
        return known == recorded.end() ? std::numeric_limits<double>::infinity() : known->second;
    };
    std::stable_sort(families.begin(), families.end(),
                     [&](const Family& a, const Family& b) { return cost(a) > cost(b); });
}

/// The wall seconds of each family's cases in `costs`.
std::map<QString, double> familyWall(const std::vector<CaseReporter::Cost>& costs)
{
    std::map<QString, double> seconds;
    for (const CaseReporter::Cost& c : costs)
        seconds[familyOf(QString::fromStdString(c.name))] += c.wallSeconds;
    return seconds;
}

/// Keeps this run's figures for the next in the table at `path`, over those of
/// families it did not run.
void writeTable(const QString& path, const std::map<QString, double>& ran, int decimals)
{
    std::map<QString, double> table = readCostTable(readWhole(path));
    for (const auto& [family, figure] : ran)
        table[family] = figure;
    QByteArray bytes;
    for (const auto& [family, figure] : table)
        bytes += QByteArray::number(figure, 'f', decimals) + '\t' + family.toUtf8() + '\n';
    if (!writeWhole(path, bytes))
        std::fprintf(stderr, "Cannot keep the families' figures in %s\n", qPrintable(path));
}

/// The `count` families of `ran` that took the most wall time, with the phase each ran in.
void printDearestFamilies(const std::map<QString, double>& ran, const QList<Family>& alone, size_t count)
{
    std::vector<std::pair<double, QString>> sorted;
    for (const auto& [family, seconds] : ran)
        sorted.emplace_back(seconds, family);
    std::sort(sorted.begin(), sorted.end(), std::greater<>());
    double aloneWall = 0;
    for (const Family& f : alone)
        if (const auto known = ran.find(f.name); known != ran.end())
            aloneWall += known->second;
    if (alone.isEmpty())
        std::printf("== Families: %zu; the dearest by wall:\n", ran.size());
    else
        std::printf("== Families: %zu, %.1f s of wall time in the %lld that ran alone; the dearest by wall:\n",
                    ran.size(), aloneWall, qlonglong(alone.size()));
    for (size_t i = 0; i < std::min(count, sorted.size()); ++i) {
        const bool isAlone =
            std::any_of(alone.begin(), alone.end(), [&](const Family& f) { return f.name == sorted[i].second; });
        std::printf("   %8.1f s wall  %s%s\n", sorted[i].first, qPrintable(sorted[i].second),
                    isAlone ? " (alone)" : "");
    }
    std::fflush(stdout);
}

} // namespace

bool runAlone(std::initializer_list<const char*> families)
{
    for (const char* f : families)
        aloneFamilies().append(QString::fromLatin1(f));
    return true;
}

int runInWorkers(int jobs, const QStringList& arguments, const QStringList& headlineMarks)
{
    QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/oryn-bench-run-XXXXXX"));
    if (!folder.isValid()) {
        std::fprintf(stderr, "Cannot make a folder for the workers: %s\n", qPrintable(folder.errorString()));
        return 2;
    }
    QString error;
    const std::optional<QList<Family>> families = listFamilies(arguments, folder.path(), error);
    if (!families) {
        std::fprintf(stderr, "Cannot list the cases: %s\n", qPrintable(error));
        return 2;
    }
    if (families->isEmpty()) {
        std::fprintf(stderr, "No case matches the filter.\n");
        return 1;
    }
    // The families at once need no more than the memory available now, less room
    // for the rest of the machine; a family the peak table does not know is taken
    // to need a worker's average share.
    const double budgetMB = std::max(availableMemoryMB() - kHeadroomMB, workerBudgetMB());
    Phase together{QStringLiteral("Beside each other"), {}, workersWithinMemory(jobs), 0, budgetMB};
    Phase alone{QStringLiteral("Alone, each in a fresh process"), {}, 1, 1, budgetMB};
    const std::map<QString, double> peaks = recorded(peakTablePath(), peakTablePath(true));
    qsizetype cases = 0;
    for (Family f : *families) {
        cases += f.cases.size();
        const auto peak = peaks.find(f.name);
        f.plannedMB = peak == peaks.end() ? workerBudgetMB() : std::max(peak->second, kLeastFamilyMB);
        (!smoke() && aloneFamilies().contains(f.name) ? alone : together).families.append(f);
    }
    dearestFirst(together.families, recordedCosts());
    std::printf("== %lld cases in %lld families; %d workers asked for, %d at once within the free memory, "
                "the families at once needing at most %.0f MB; %s\n",
                qlonglong(cases), qlonglong(families->size()), jobs, together.jobs, budgetMB,
                qPrintable(loadAverage()));
    std::fflush(stdout);

    std::vector<std::string> failures;
    QStringList listed;
    for (const Family& f : *families)
        listed += f.cases;
    // A smoke run's cases take other arguments (smaller pictures) than the marks name.
    for (const QString& mark : unmatchedMarks(listed, headlineMarks)) {
        const QString why = QStringLiteral("the headline mark %1 names no case").arg(mark);
        if (smoke())
            std::printf("   %s (a smoke run's cases take smaller inputs)\n", qPrintable(why));
        else
            failures.push_back(why.toStdString());
    }
    int nextIndex = 0;
    QElapsedTimer clock;
    clock.start();
    const double cpuAtStart = cpuSecondsSoFar();
    runPhase(together, folder.path(), arguments, nextIndex, failures);
    runPhase(alone, folder.path(), arguments, nextIndex, failures);

    // What every worker handed back.
    std::vector<CaseReporter::Cost> costs;
    const QDir dir(folder.path());
    for (const QString& name : dir.entryList({QStringLiteral("goals-*")}, QDir::Files))
        readGoalRecords(readWhole(dir.filePath(name)));
    for (const QString& name : dir.entryList({QStringLiteral("costs-*")}, QDir::Files))
        for (const QByteArray& line : readWhole(dir.filePath(name)).split('\n')) {
            const QList<QByteArray> fields = line.split('\t');
            if (fields.size() == 3)
                costs.push_back({fields[2].toStdString(), fields[1].toDouble(), fields[0].toDouble()});
        }
    std::map<QString, double> familyPeaks;
    for (const QString& name : dir.entryList({QStringLiteral("peaks-*")}, QDir::Files))
        for (const auto& [family, mb] : readCostTable(readWhole(dir.filePath(name))))
            familyPeaks[family] = std::max(familyPeaks[family], mb);
    for (const QString& name : dir.entryList({QStringLiteral("failed-*")}, QDir::Files))
        for (const QByteArray& line : readWhole(dir.filePath(name)).split('\n'))
            if (!line.isEmpty())
                failures.push_back(line.toStdString());

    // Every case listed must have reported, or one stopped unnoticed (a worker
    // lost between families, a filter that missed it).
    std::set<std::string> reported;
    for (const CaseReporter::Cost& c : costs)
        reported.insert(c.name);
    QStringList missing;
    for (const Family& f : *families)
        for (const QString& c : f.cases)
            if (!reported.count(c.toStdString()))
                missing << c;
    if (!missing.isEmpty())
        failures.push_back(QStringLiteral("%1 of %2 cases did not run to their end: %3")
                               .arg(missing.size())
                               .arg(cases)
                               .arg(missing.mid(0, 10).join(QStringLiteral(", ")))
                               .toStdString());

    CaseReporter::printDearest(costs, 15);
    const std::map<QString, double> ran = familyWall(costs);
    printDearestFamilies(ran, alone.families, 10);
    writeTable(costTablePath(), ran, 3);
    writeTable(peakTablePath(), familyPeaks, 0);
    std::printf("== The run: %.1f s of wall time, %.1f CPU-s (its workers and the peers they ran) in %d worker "
                "processes; %s\n",
                double(clock.nsecsElapsed()) / 1e9, cpuSecondsSoFar() - cpuAtStart, nextIndex,
                qPrintable(loadAverage()));
    printGoalSummary();
    for (const std::string& f : failures)
        std::printf("FAILED %s\n", f.c_str());
    std::fflush(stdout);
    return failures.empty() ? 0 : 1;
}

int runAsWorker(const QString& folder, int index)
{
    // A worker outlives no run: when the process that started it ends, so does it.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() == 1)
        return 1;
    const QList<QByteArray> filters = readWhole(folder + QStringLiteral("/filters")).split('\n');
    const QList<QByteArray> names = readWhole(folder + QStringLiteral("/families")).split('\n');
    const int perWorker = readWhole(folder + QStringLiteral("/per-worker")).trimmed().toInt();
    const double budgetMB = readWhole(folder + QStringLiteral("/budget")).trimmed().toDouble();
    std::vector<double> plan;
    for (const QByteArray& line : readWhole(folder + QStringLiteral("/plan")).split('\n'))
        if (!line.isEmpty())
            plan.push_back(line.toDouble());
    const int families = int(std::min(filters.size(), names.size())) - 1; // each ends in a line break
    const int lock = open(QFile::encodeName(folder + QStringLiteral("/lock")).constData(), O_RDWR);
    if (lock < 0)
        return 2;
    const QString own = QString::number(getpid());
    const QString runningPath = folder + QStringLiteral("/running-") + own;
    const QString outputPath = folder + QStringLiteral("/out-") + own;
    const QString holdingPath = folder + QStringLiteral("/holding-") + own;
    CaseReporter reporter(index == 0);
    QByteArray peaks;
    int ran = 0;
    while (true) {
        const int next = takeFamily(lock, folder, plan, budgetMB);
        if (next < 0 || next >= families)
            break;
        const double needMB = plan.at(size_t(next));
        writeWhole(holdingPath, QByteArray::number(needMB, 'f', 1));
        writeWhole(runningPath, names.at(next));
        // The family's peak starts from what this worker holds now.
        if (QFile refs(QStringLiteral("/proc/self/clear_refs")); refs.open(QIODevice::WriteOnly))
            refs.write("5");
        takeLargestMeasuredPeakMB();
        // The family's output, its warnings included, is printed in one block after it.
        const int output = open(QFile::encodeName(outputPath).constData(), O_RDWR | O_CREAT | O_TRUNC, 0644);
        if (output < 0)
            return 2;
        flushEverything();
        const int savedOut = dup(STDOUT_FILENO), savedErr = dup(STDERR_FILENO);
        dup2(output, STDOUT_FILENO);
        dup2(output, STDERR_FILENO);
        reporter.restartCost();
        const size_t ranCases = benchmark::RunSpecifiedBenchmarks(&reporter, filters.at(next).toStdString());
        flushEverything();
        dup2(savedOut, STDOUT_FILENO);
        dup2(savedErr, STDERR_FILENO);
        close(savedOut);
        close(savedErr);
        printBlock(output, lock);
        close(output);
        // Between families a crash is no family's.
        QFile::remove(runningPath);
        peaks +=
            QByteArray::number(statusMB("VmHWM:") + takeLargestMeasuredPeakMB(), 'f', 0) + '\t' + names.at(next) + '\n';
        releaseFamily(lock, folder, needMB);
        QFile::remove(holdingPath);
        // The listing named these cases: a family that runs none of them is a fault.
        if (ranCases == 0)
            reporter.failed.push_back(names.at(next).toStdString() + ": none of its cases ran");

        QByteArray costs, failed;
        for (const CaseReporter::Cost& c : reporter.costs)
            costs += QByteArray::number(c.cpuSeconds, 'f', 3) + '\t' + QByteArray::number(c.wallSeconds, 'f', 3) + '\t'
                + QByteArray::fromStdString(c.name) + '\n';
        for (const std::string& f : reporter.failed)
            failed += QByteArray::fromStdString(f) + '\n';
        writeWhole(folder + QStringLiteral("/goals-") + own, goalRecords());
        writeWhole(folder + QStringLiteral("/costs-") + own, costs);
        writeWhole(folder + QStringLiteral("/failed-") + own, failed);
        writeWhole(folder + QStringLiteral("/peaks-") + own, peaks);
        ++ran;
        if ((perWorker > 0 && ran >= perWorker) || statusMB("VmRSS:") > kWorkerRecycleMB)
            break;
    }
    QFile::remove(runningPath);
    QFile::remove(outputPath);
    close(lock);
    return 0;
}

} // namespace oryn::bench
