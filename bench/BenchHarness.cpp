#include "BenchHarness.h"

#include "Platform/Foundation/StandardLocations.h"

#include <benchmark/benchmark.h>

#include <chrono>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QMap>
#include <QScopeGuard>
#include <QTemporaryFile>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <malloc.h>
#include <sched.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern "C" {
#include <libavformat/avformat.h>
}

extern char** environ;

namespace oryn::bench {

namespace {

double seconds(const timeval& t)
{
    return double(t.tv_sec) + double(t.tv_usec) / 1e6;
}

double cpuOf(const rusage& u)
{
    return seconds(u.ru_utime) + seconds(u.ru_stime);
}

double processUser()
{
    rusage self{}, children{};
    getrusage(RUSAGE_SELF, &self);
    getrusage(RUSAGE_CHILDREN, &children);
    return seconds(self.ru_utime) + seconds(children.ru_utime);
}

double processMinorFaults()
{
    rusage self{}, children{};
    getrusage(RUSAGE_SELF, &self);
    getrusage(RUSAGE_CHILDREN, &children);
    return double(self.ru_minflt) + double(children.ru_minflt);
}

double processCpu()
{
    rusage self{}, children{};
    getrusage(RUSAGE_SELF, &self);
    getrusage(RUSAGE_CHILDREN, &children);
    return cpuOf(self) + cpuOf(children);
}

QString lastLine(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QList<QByteArray> lines = f.readAll().trimmed().split('\n');
    return lines.isEmpty() ? QString() : QString::fromLocal8Bit(lines.last()).trimmed();
}

constexpr const char* kChildSwitch = "--child-task";

QMap<QString, ChildTask>& childTasks()
{
    static QMap<QString, ChildTask> tasks;
    return tasks;
}

QString goalName(const QString& task, const Goal& g)
{
    return QStringLiteral("%1: %2 <= %3x %4").arg(task, g.measure).arg(g.atMost, 0, 'f', 2).arg(g.peer);
}

} // namespace

double cpuSecondsSoFar()
{
    return processCpu();
}

Run measureInProcess(const std::function<bool()>& work)
{
    Run run;
    const double cpu0 = processCpu();
    const double user0 = processUser();
    const double faults0 = processMinorFaults();
    const PerfCounters counters = PerfCounters::thisProcess();
    QElapsedTimer timer;
    timer.start();
    run.ok = work();
    run.wallSeconds = double(timer.nsecsElapsed()) / 1e9;
    run.counts = counters.read();
    run.cpuSeconds = processCpu() - cpu0;
    run.userSeconds = processUser() - user0;
    run.minorFaults = processMinorFaults() - faults0;
    if (!run.ok)
        run.failure = QStringLiteral("failed");
    return run;
}

SpawnArguments::SpawnArguments(std::vector<QByteArray> leading, const QStringList& arguments)
    : m_storage(std::move(leading))
{
    for (const QString& a : arguments)
        m_storage.push_back(a.toLocal8Bit());
    for (QByteArray& s : m_storage)
        m_argv.push_back(s.data());
    m_argv.push_back(nullptr);
}

namespace {

constexpr const char* kMeasureSwitch = "--measure-spawned";

// This program's own file, for starting it as the small process that starts and
// measures another.
const QByteArray& ownProgram()
{
    static const QByteArray path = [] {
        QByteArray p(4096, '\0');
        const ssize_t n = readlink("/proc/self/exe", p.data(), size_t(p.size()) - 1);
        return n > 0 ? p.left(n) : QByteArray("oryn_bench");
    }();
    return path;
}

// What runMeasuredSpawn wrote: the child's peak (kB), CPU and wall seconds, wait
// status, user seconds, instructions, cycles, whether they were counted, its
// minor page faults, and the machine's huge-page faults and compaction stalls
// meanwhile. False when there is no such report.
bool readReport(const QString& path, Run& run, int& status)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QList<QByteArray> fields = f.readAll().simplified().split(' ');
    constexpr qsizetype kFields = 11;
    if (fields.size() != kFields)
        return false;
    bool ok[kFields] = {};
    const double peakKB = fields[0].toDouble(&ok[0]);
    const double cpu = fields[1].toDouble(&ok[1]);
    const double wall = fields[2].toDouble(&ok[2]);
    const int waited = fields[3].toInt(&ok[3]);
    run.userSeconds = fields[4].toDouble(&ok[4]);
    run.counts.instructions = fields[5].toDouble(&ok[5]);
    run.counts.cycles = fields[6].toDouble(&ok[6]);
    run.counts.counted = fields[7].toInt(&ok[7]) != 0;
    run.minorFaults = fields[8].toDouble(&ok[8]);
    run.hugePageFaults = fields[9].toDouble(&ok[9]);
    run.compactionStalls = fields[10].toDouble(&ok[10]);
    if (!std::all_of(std::begin(ok), std::end(ok), [](bool b) { return b; }))
        return false;
    run.peakResidentMB = peakKB / 1024.0;
    run.cpuSeconds = cpu;
    run.wallSeconds = wall;
    status = waited;
    return true;
}

// The machine's huge pages faulted in and compaction stalls so far (/proc/vmstat);
// zeros where it cannot be read.
std::pair<long long, long long> machineHugePageCounts()
{
    long long faults = 0, stalls = 0;
    if (FILE* f = std::fopen("/proc/vmstat", "r")) {
        char name[64];
        long long value = 0;
        while (std::fscanf(f, "%63s %lld", name, &value) == 2) {
            if (std::string_view(name) == "thp_fault_alloc")
                faults = value;
            else if (std::string_view(name) == "compact_stall")
                stalls = value;
        }
        std::fclose(f);
    }
    return {faults, stalls};
}

} // namespace

std::optional<int> runMeasuredSpawn(int argc, char** argv)
{
    if (argc < 4 || std::string_view(argv[1]) != kMeasureSwitch)
        return std::nullopt;
    // Forked from this process while it is small, before anything else runs: the
    // child's peak is its own (never below what this process holds now, some
    // 13 MB of libraries, far below any program measured).
    // A measured program outlives no run: when the worker that started this starter
    // ends (a run stopped part way), the starter ends, and with it the program.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() == 1)
        return 127;
    timespec start{}, end{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    // Counters the child inherits: when it (and every process it started) has
    // ended, they hold its user-space instructions and cycles, as `perf stat` counts
    // a command; this starter's own few between here and the wait are counted too.
    const PerfCounters counters = PerfCounters::inherited();
    const auto [hugeFaults0, stalls0] = machineHugePageCounts();
    const pid_t pid = fork();
    if (pid < 0)
        return 127;
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // The program runs with the system's huge-page setting, not the one this
        // program keeps for itself (HeapTrim::smallPagesOnly), which a child inherits.
        prctl(PR_SET_THP_DISABLE, 0, 0, 0, 0);
        execvp(argv[3], argv + 3);
        std::fprintf(stderr, "cannot start %s\n", argv[3]);
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) { }
    clock_gettime(CLOCK_MONOTONIC, &end);
    const Counts counts = counters.read();
    const auto [hugeFaults1, stalls1] = machineHugePageCounts();
    const double wall = double(end.tv_sec - start.tv_sec) + double(end.tv_nsec - start.tv_nsec) / 1e9;
    if (FILE* report = std::fopen(argv[2], "w")) {
        std::fprintf(report, "%ld %.6f %.6f %d %.6f %.0f %.0f %d %ld %lld %lld\n", usage.ru_maxrss, cpuOf(usage), wall,
                     status, seconds(usage.ru_utime), counts.instructions, counts.cycles, counts.counted ? 1 : 0,
                     usage.ru_minflt, hugeFaults1 - hugeFaults0, stalls1 - stalls0);
        std::fclose(report);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

namespace {

std::atomic<double>& largestMeasuredPeakMB()
{
    static std::atomic<double> largest{0};
    return largest;
}

void noteMeasuredPeak(double mb)
{
    std::atomic<double>& largest = largestMeasuredPeakMB();
    for (double seen = largest.load(); mb > seen && !largest.compare_exchange_weak(seen, mb);) { }
}

} // namespace

double takeLargestMeasuredPeakMB()
{
    return largestMeasuredPeakMB().exchange(0);
}

Run measureProcess(const QString& program, const QStringList& arguments, const QString& stdoutPath)
{
    Run run;
    QTemporaryFile errors;
    errors.open();
    QTemporaryFile report;
    report.open();
    const QByteArray reportPath = QFile::encodeName(report.fileName());
    report.close();
    SpawnArguments argv({ownProgram(), kMeasureSwitch, reportPath, QFile::encodeName(program)}, arguments);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    const QByteArray out = stdoutPath.isEmpty() ? QByteArray("/dev/null") : QFile::encodeName(stdoutPath);
    posix_spawn_file_actions_addopen(&actions, 1, out.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const QByteArray err = QFile::encodeName(errors.fileName());
    posix_spawn_file_actions_addopen(&actions, 2, err.constData(), O_WRONLY | O_TRUNC, 0644);
    pid_t pid = 0;
    // The starter is this program's own image, through /proc/self/exe: a relink of
    // the file while the run goes on does not take it away.
    const int spawned = posix_spawn(&pid, "/proc/self/exe", &actions, nullptr, argv.argv(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        run.failure = QStringLiteral("cannot start this program again to measure %1: %2")
                          .arg(program, QString::fromLocal8Bit(std::strerror(spawned)));
        return run;
    }
    int status = 0;
    rusage usage{};
    while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) { }
    // The starter's own figures hold its start-up and its child's peak raised to
    // this process's: only what it reports is the program's.
    if (!readReport(report.fileName(), run, status)) {
        run.failure = QStringLiteral("%1 was not measured").arg(program);
        return run;
    }
    noteMeasuredPeak(run.peakResidentMB);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        run.ok = true;
    } else {
        run.failure = WIFEXITED(status)
            ? QStringLiteral("%1 exited with %2").arg(program).arg(WEXITSTATUS(status))
            : QStringLiteral("%1 was killed by signal %2").arg(program).arg(WTERMSIG(status));
        const QString line = lastLine(errors.fileName());
        if (!line.isEmpty())
            run.failure += QStringLiteral(": ") + line;
    }
    return run;
}

Run measureProcessesTogether(const std::vector<Command>& commands)
{
    return measureProcessesSideBySide(commands, int(commands.size()));
}

Run measureProcessesSideBySide(const std::vector<Command>& commands, int atOnce)
{
    std::vector<Run> runs(commands.size());
    std::atomic<std::size_t> next{0};
    const std::size_t threads = std::min(commands.size(), std::size_t(std::max(1, atOnce)));
    QElapsedTimer timer;
    timer.start();
    {
        std::vector<std::jthread> running;
        running.reserve(threads);
        for (std::size_t t = 0; t < threads; ++t)
            running.emplace_back([&] {
                for (std::size_t i = next++; i < commands.size(); i = next++)
                    runs[i] = measureProcess(commands[i].program, commands[i].arguments);
            });
    }
    Run all;
    all.wallSeconds = double(timer.nsecsElapsed()) / 1e9;
    all.ok = !runs.empty();
    std::vector<double> peaks;
    for (const Run& r : runs) {
        all.cpuSeconds += r.cpuSeconds;
        all.userSeconds += r.userSeconds;
        all.minorFaults += r.minorFaults;
        all.hugePageFaults += r.hugePageFaults;
        all.compactionStalls += r.compactionStalls;
        all.counts += r.counts;
        peaks.push_back(r.peakResidentMB);
        if (!r.ok && all.ok) {
            all.ok = false;
            all.failure = r.failure;
        }
    }
    // No more than `threads` of them were resident at once.
    std::sort(peaks.begin(), peaks.end(), std::greater<>());
    for (std::size_t i = 0; i < std::min(threads, peaks.size()); ++i)
        all.peakResidentMB += peaks[i];
    if (runs.empty())
        all.failure = QStringLiteral("nothing to run");
    noteMeasuredPeak(all.peakResidentMB);
    return all;
}

bool registerChildTask(const QString& name, ChildTask task)
{
    childTasks().insert(name, std::move(task));
    return true;
}

Run measureChildTask(const QString& name, const QStringList& arguments, const QString& stdoutPath)
{
    return measureProcess(QCoreApplication::applicationFilePath(),
                          QStringList{QString::fromLatin1(kChildSwitch), name} + arguments, stdoutPath);
}

std::optional<bool> runChildTask(const QStringList& arguments)
{
    const qsizetype at = arguments.indexOf(QString::fromLatin1(kChildSwitch));
    if (at < 0)
        return std::nullopt;
    const auto task = childTasks().constFind(arguments.value(at + 1));
    if (task == childTasks().constEnd()) {
        std::fprintf(stderr, "No child task %s\n", qPrintable(arguments.value(at + 1)));
        return false;
    }
    return (*task)(arguments.mid(at + 2));
}

std::optional<QString> checkMovie(const QString& path, qint64 frames, double secondsWanted, qint64 frameSlack)
{
    // What `ffprobe -select_streams v:0 -count_packets` and the format's duration
    // give, read in this process: a probe process per movie costs more to start
    // than the reading.
    AVFormatContext* context = nullptr;
    if (avformat_open_input(&context, QFile::encodeName(path).constData(), nullptr, nullptr) < 0)
        return QStringLiteral("%1 cannot be probed").arg(path);
    const auto closed = qScopeGuard([&] { avformat_close_input(&context); });
    if (avformat_find_stream_info(context, nullptr) < 0)
        return QStringLiteral("%1 cannot be probed").arg(path);
    int video = -1;
    for (unsigned i = 0; i < context->nb_streams && video < 0; ++i)
        if (context->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_VIDEO)
            video = int(i);
    qint64 counted = 0;
    AVPacket* packet = av_packet_alloc();
    while (packet && av_read_frame(context, packet) >= 0) {
        counted += packet->stream_index == video ? 1 : 0;
        av_packet_unref(packet);
    }
    av_packet_free(&packet);
    const double duration = context->duration == AV_NOPTS_VALUE ? -1 : double(context->duration) / AV_TIME_BASE;
    if (video < 0)
        return QStringLiteral("%1 has no video stream").arg(path);
    if (std::abs(counted - frames) > frameSlack)
        return QStringLiteral("%1 has %2 video frames, not %3").arg(path).arg(counted).arg(frames);
    if (std::abs(duration - secondsWanted) > 0.1)
        return QStringLiteral("%1 lasts %2 s, not %3 s").arg(path).arg(duration).arg(secondsWanted);
    return std::nullopt;
}

Run checkedMovie(Run run, const QString& path, qint64 frames, double seconds, qint64 frameSlack)
{
    if (run.ok) {
        if (auto problem = checkMovie(path, frames, seconds, frameSlack)) {
            run.ok = false;
            run.failure = *problem;
        }
    }
    QFile::remove(path);
    return run;
}

double heapInUseMB()
{
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

double statusMB(const QByteArray& key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

int usableCores()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    return sched_getaffinity(0, sizeof set, &set) == 0 ? std::max(1, CPU_COUNT(&set)) : 1;
}

double availableMemoryMB()
{
    QFile meminfo(QStringLiteral("/proc/meminfo"));
    if (meminfo.open(QIODevice::ReadOnly))
        for (const QByteArray& line : meminfo.readAll().split('\n'))
            if (line.startsWith("MemAvailable:"))
                return line.mid(13).trimmed().split(' ').first().toDouble() / 1024.0;
    return 1e12;
}

QString loadAverage()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    QString text = QStringLiteral("unknown");
    if (f.open(QIODevice::ReadOnly)) {
        const QList<QByteArray> parts = f.readAll().split(' ');
        if (parts.size() >= 3)
            text =
                QStringLiteral("%1 %2 %3")
                    .arg(QString::fromLatin1(parts[0]), QString::fromLatin1(parts[1]), QString::fromLatin1(parts[2]));
    }
    // The machine's cores, not the ones this thread may use (a benchmark may pin itself).
    return QStringLiteral("load average %1 (%2 cores)").arg(text).arg(sysconf(_SC_NPROCESSORS_ONLN));
}

IterationTimes meanIterationTimes(benchmark::State& state, const std::function<void()>& work)
{
    double wall = 0;
    double cpu = 0;
    qint64 runs = 0;
    for (auto _ : state) {
        const double cpuStarted = processCpu();
        const auto started = std::chrono::steady_clock::now();
        work();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        cpu += processCpu() - cpuStarted;
        state.SetIterationTime(seconds);
        wall += seconds;
        ++runs;
    }
    const double perRun = 1000 / double(std::max<qint64>(runs, 1));
    const IterationTimes means{cpu * perRun, wall * perRun};
    state.counters["cpu_ms"] = means.cpuMs;
    state.counters["mean_ms"] = means.wallMs;
    return means;
}

namespace {
qint64 monotonicNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
} // namespace

void CpuStopwatch::restart()
{
    m_wallStartNs = monotonicNs();
    m_cpuStart = processCpu();
}

double CpuStopwatch::cpuSeconds() const
{
    return processCpu() - m_cpuStart;
}

double CpuStopwatch::wallSeconds() const
{
    return double(monotonicNs() - m_wallStartNs) / 1e9;
}

QString cpuMsBesideWall(double wallMs)
{
    return QStringLiteral("ms of CPU (wall %1 ms)").arg(wallMs, 0, 'f', wallMs < 10 ? 2 : 1);
}

bool turnEventLoopUntil(const std::function<bool()>& done, int timeoutMs)
{
    // processEvents() with a time limit never waits for an event: it would spin.
    // `done` may turn true without an event (a flag another thread sets), so a
    // timer wakes the loop too: each millisecond at first, then less often as the
    // wait grows (at most 1/64 of it late, and 16 ms), so that a wait of seconds
    // does not put thousands of wake-ups into the thread's CPU figures.
    QTimer wake;
    wake.setTimerType(Qt::PreciseTimer);
    int interval = 1;
    wake.start(interval);
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.hasExpired(timeoutMs))
            return done();
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        if (const int wanted = int(std::clamp<qint64>(clock.elapsed() / 64, 1, 16)); wanted != interval) {
            interval = wanted;
            wake.setInterval(interval);
        }
    }
    return true;
}

void turnEventLoopFor(int ms)
{
    QElapsedTimer clock;
    clock.start();
    turnEventLoopUntil([&] { return clock.hasExpired(ms); }, ms + 1000);
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

bool Tool::allOk() const
{
    return !runs.empty() && std::all_of(runs.begin(), runs.end(), [](const Run& r) { return r.ok; });
}

QString Tool::firstFailure() const
{
    for (const Run& r : runs)
        if (!r.ok)
            return r.failure;
    return runs.empty() ? QStringLiteral("not run") : QString();
}

namespace {

double measureOf(const Run& r, const QString& measure)
{
    return measure == QStringLiteral("wall")        ? r.wallSeconds
        : measure == QStringLiteral("peak memory")  ? r.peakResidentMB
        : measure == QStringLiteral("instructions") ? r.counts.instructions
        : measure == QStringLiteral("kernel share") ? kernelShare(r)
                                                    : r.cpuSeconds;
}

double medianOf(const std::vector<Run>& runs, double Run::*figure)
{
    std::vector<double> v;
    for (const Run& r : runs)
        v.push_back(r.*figure);
    return median(v);
}

} // namespace

double Tool::medianWall() const
{
    return medianOf(runs, &Run::wallSeconds);
}

double Tool::medianCpu() const
{
    return medianOf(runs, &Run::cpuSeconds);
}

double Tool::medianUser() const
{
    return medianOf(runs, &Run::userSeconds);
}

double systemSeconds(const Run& run)
{
    return std::max(0.0, run.cpuSeconds - run.userSeconds);
}

double kernelShare(const Run& run)
{
    return run.cpuSeconds > 0 ? std::clamp(systemSeconds(run) / run.cpuSeconds, 0.0, 1.0) : 0.0;
}

double Tool::medianSystem() const
{
    std::vector<double> v;
    for (const Run& r : runs)
        v.push_back(systemSeconds(r));
    return median(v);
}

double Tool::medianKernelShare() const
{
    std::vector<double> v;
    for (const Run& r : runs)
        v.push_back(kernelShare(r));
    return median(v);
}

double Tool::medianMinorFaults() const
{
    return medianOf(runs, &Run::minorFaults);
}

Counts Tool::medianCounts() const
{
    std::vector<Counts> v;
    for (const Run& r : runs)
        v.push_back(r.counts);
    return bench::medianCounts(v);
}

double Tool::medianPeakMB() const
{
    return medianOf(runs, &Run::peakResidentMB);
}

bool printComparison(const QString& task, const Tool& ours, const std::vector<Tool>& peers,
                     const std::vector<Goal>& goals, const QString& loadBefore, const QString& notes)
{
    auto line = [](const QString& text) { std::printf("%s\n", qPrintable(text)); };
    line(QStringLiteral("== %1 (%2 rounds; before: %3; after: %4)")
             .arg(task)
             .arg(ours.runs.size())
             .arg(loadBefore, loadAverage()));
    if (!notes.isEmpty())
        line(QStringLiteral("   note: ") + notes);
    bool good = true;
    // A peer that did not run (see peers()) is left out; its goals are not measured.
    std::vector<Tool> ran;
    for (const Tool& p : peers)
        if (!p.runs.empty())
            ran.push_back(p);
    std::vector<const Tool*> all{&ours};
    for (const Tool& p : ran)
        all.push_back(&p);
    for (const Tool* t : all) {
        if (t->allOk() && t->medianPeakMB() > 0)
            line(QStringLiteral("   %1: wall %2 s, cpu %3 s, peak resident %4 MB (medians)")
                     .arg(t->name, -8)
                     .arg(t->medianWall(), 0, 'f', 2)
                     .arg(t->medianCpu(), 0, 'f', 2)
                     .arg(t->medianPeakMB(), 0, 'f', 0));
        else if (t->allOk())
            line(QStringLiteral("   %1: wall %2 s, cpu %3 s (medians)")
                     .arg(t->name, -8)
                     .arg(t->medianWall(), 0, 'f', 2)
                     .arg(t->medianCpu(), 0, 'f', 2));
        else
            line(QStringLiteral("   %1: FAILED: %2").arg(t->name, -8).arg(t->firstFailure()));
        if (t->allOk()) {
            line(countsLine(*t));
            line(kernelLine(*t));
        }
    }
    for (const Tool& p : ran) {
        if (!ours.allOk() || !p.allOk()) {
            line(QStringLiteral("   vs %1: no ratio (a run failed its checks)").arg(p.name));
            good = false;
            continue;
        }
        const double cpu = p.medianCpu() > 0 ? ours.medianCpu() / p.medianCpu() : 0;
        const double wall = p.medianWall() > 0 ? ours.medianWall() / p.medianWall() : 0;
        const double peak = p.medianPeakMB() > 0 ? ours.medianPeakMB() / p.medianPeakMB() : 0;
        line(QStringLiteral("   vs %1: cpu ratio %2, wall ratio %3%4 (ours / theirs; below 1 we use less)")
                 .arg(p.name)
                 .arg(cpu, 0, 'f', 3)
                 .arg(wall, 0, 'f', 3)
                 .arg(peak > 0 ? QStringLiteral(", peak memory ratio %1").arg(peak, 0, 'f', 3) : QString()));
        line(countsRatioLine(ours, p));
        line(kernelRatioLine(ours, p));
        const double kernel = p.medianKernelShare() > 0 ? ours.medianKernelShare() / p.medianKernelShare() : 0;
        const Counts oursCounts = ours.medianCounts();
        const Counts peerCounts = p.medianCounts();
        const bool counted = oursCounts.counted && peerCounts.counted && peerCounts.instructions > 0;
        const double instructions = counted ? oursCounts.instructions / peerCounts.instructions : 0;
        // The rounds take turns (ours, theirs, ours, …), so each round's pair saw
        // about the same machine: their spread says how far the median can be trusted.
        if (ours.runs.size() == p.runs.size() && ours.runs.size() > 1) {
            QStringList byRound;
            for (size_t i = 0; i < ours.runs.size(); ++i)
                byRound << (p.runs[i].cpuSeconds > 0
                                ? QString::number(ours.runs[i].cpuSeconds / p.runs[i].cpuSeconds, 'f', 3)
                                : QStringLiteral("-"));
            line(QStringLiteral("   vs %1: cpu ratio by round %2").arg(p.name, byRound.join(QLatin1Char(' '))));
            // The kernel's share by round too, with both sides' user and system
            // seconds: a median of shares hides a round that the kernel's work spoilt.
            if (p.medianKernelShare() > 0) {
                QStringList kernelByRound;
                for (size_t i = 0; i < ours.runs.size(); ++i) {
                    const Run& a = ours.runs[i];
                    const Run& b = p.runs[i];
                    const double theirs = kernelShare(b);
                    kernelByRound << QStringLiteral("%1 (%2+%3 s against %4+%5 s)")
                                         .arg(theirs > 0 ? QString::number(kernelShare(a) / theirs, 'f', 3)
                                                         : QStringLiteral("-"))
                                         .arg(a.userSeconds, 0, 'f', 2)
                                         .arg(systemSeconds(a), 0, 'f', 2)
                                         .arg(b.userSeconds, 0, 'f', 2)
                                         .arg(systemSeconds(b), 0, 'f', 2);
                }
                line(QStringLiteral("   vs %1: kernel share ratio by round (user+system) %2")
                         .arg(p.name, kernelByRound.join(QStringLiteral(", "))));
            }
        }
        for (const Goal& g : goals) {
            if (g.peer != p.name)
                continue;
            // Other programs on the machine lengthen wall time: no verdict is drawn from it.
            if (g.measure == QStringLiteral("wall")) {
                recordGoal(goalName(task, g), QStringLiteral("a goal on wall time; judge CPU time or a count"),
                           Verdict::notMeasured);
                line(goalLine(goalName(task, g)));
                continue;
            }
            if (g.measure == QStringLiteral("instructions") && !counted) {
                recordGoal(goalName(task, g), QStringLiteral("no instruction counter on this machine"),
                           Verdict::notMeasured);
                line(goalLine(goalName(task, g)));
                continue;
            }
            if (g.measure == QStringLiteral("peak memory") && peak <= 0) {
                recordGoal(goalName(task, g), QStringLiteral("no peak memory of its own process"),
                           Verdict::notMeasured);
                line(goalLine(goalName(task, g)));
                continue;
            }
            const double ratio = g.measure == QStringLiteral("peak memory") ? peak
                : g.measure == QStringLiteral("instructions")               ? instructions
                : g.measure == QStringLiteral("kernel share")               ? kernel
                                                                            : cpu;
            // Each round's ratio of the measure judged: a miss whose rounds disagree
            // is unsteady rather than missed.
            const auto figures = [&](const Tool& t) {
                std::vector<double> v;
                for (const Run& r : t.runs)
                    v.push_back(measureOf(r, g.measure));
                return v;
            };
            good = judgeRoundsAtMost(goalName(task, g), ratio, roundRatios(figures(ours), figures(p)), g.atMost,
                                     QStringLiteral("x"))
                && good;
            line(goalLine(goalName(task, g)));
        }
    }
    for (const Goal& g : goals) {
        const auto peer = std::find_if(ran.begin(), ran.end(), [&](const Tool& p) { return p.name == g.peer; });
        const bool named = std::any_of(peers.begin(), peers.end(), [&](const Tool& p) { return p.name == g.peer; });
        if (peer == ran.end())
            recordGoal(goalName(task, g),
                       named ? QStringLiteral("%1 not run").arg(g.peer)
                             : QStringLiteral("%1 not available").arg(g.peer),
                       Verdict::notMeasured);
        else if (!ours.allOk() || !peer->allOk())
            // A peer that cannot start, or that did other work than ours, fails the
            // comparison: no ratio, and the goal is not met rather than left aside.
            recordGoal(goalName(task, g),
                       QStringLiteral("no ratio: %1").arg(!ours.allOk() ? ours.firstFailure() : peer->firstFailure()),
                       Verdict::notMet);
        else
            continue;
        line(goalLine(goalName(task, g)));
    }
    std::fflush(stdout);
    return good;
}

int rounds(int fallback)
{
    if (smoke())
        return 1;
    const int n = qEnvironmentVariableIntValue("ORYN_BENCH_ROUNDS");
    return n > 0 ? n : std::max(fallback, kLeastRounds);
}

namespace {

/// Whether every goal's verdict is the same whatever the rounds not yet run give:
/// the median of all the rounds lies between the lowest and the highest figure of
/// those run (see roundsSettled), so ours ÷ the peer's lies between the lowest of
/// ours over the highest of the peer's and the other way round; when that range,
/// widened by `margin` each way, is on one side of a goal, the rest cannot move its
/// verdict.
bool verdictsSettled(const std::vector<const Tool*>& tools, const std::vector<Goal>& goals, double margin)
{
    if (goals.empty() || tools.empty() || tools.front()->runs.empty())
        return false;
    const Tool& ours = *tools.front();
    for (const Goal& g : goals) {
        const auto peer =
            std::find_if(tools.begin() + 1, tools.end(), [&](const Tool* t) { return t->name == g.peer; });
        if (peer == tools.end() || (*peer)->runs.empty())
            return false; // a goal that cannot be judged: the figures must settle
        const auto range = [&](const Tool& t) {
            std::vector<double> values;
            for (const Run& r : t.runs)
                values.push_back(measureOf(r, g.measure));
            const auto [low, high] = std::minmax_element(values.begin(), values.end());
            return std::pair{*low, *high};
        };
        const auto [oursLow, oursHigh] = range(ours);
        const auto [peerLow, peerHigh] = range(**peer);
        if (oursLow <= 0 || peerLow <= 0)
            return false;
        const double lowest = oursLow / peerHigh / margin, highest = oursHigh / peerLow * margin;
        if (lowest <= g.atMost && highest > g.atMost)
            return false;
    }
    return true;
}

} // namespace

bool roundsSettled(int done, int planned, const std::vector<const Tool*>& tools, const std::vector<Goal>& goals)
{
    if (done >= planned)
        return true;
    // The median of fewer rounds is no median to go by.
    if (done < std::min(planned, kLeastRounds))
        return false;
    for (const Tool* tool : tools)
        if (!tool->runs.empty() && !tool->allOk())
            return false;
    // One round gives no spread to go by, only a ratio; one far enough from every
    // goal stands whatever a busy machine does to the next round's figures.
    constexpr double kClearOfTheGoal = 1.5;
    if (done == 1)
        return verdictsSettled(tools, goals, kClearOfTheGoal);
    if (2 * done < planned)
        return false;
    if (verdictsSettled(tools, goals, 1.0))
        return true;
    QStringList measures{QStringLiteral("cpu")};
    for (const Goal& g : goals)
        if (!measures.contains(g.measure))
            measures << g.measure;
    constexpr double kSpread = 0.02;
    for (const Tool* tool : tools) {
        if (tool->runs.empty())
            continue; // a peer that does not run
        for (const QString& measure : measures) {
            std::vector<double> values;
            for (const Run& r : tool->runs)
                values.push_back(measureOf(r, measure));
            const auto [low, high] = std::minmax_element(values.begin(), values.end());
            if (*low <= 0 || *high > *low * (1 + kSpread))
                return false;
        }
    }
    return true;
}

namespace {
QString& dataRootValue()
{
    static QString root;
    return root;
}
} // namespace

QString dataRoot()
{
    return dataRootValue();
}

void setDataRoot(const QString& root)
{
    dataRootValue() = root;
    StandardLocations::setOverrideRoot(root);
}

bool smoke()
{
    static const bool on = qEnvironmentVariableIntValue("ORYN_BENCH_SMOKE") > 0;
    return on;
}

bool peers()
{
    static const bool on = !smoke() && qEnvironmentVariableIntValue("ORYN_BENCH_ONLY_OURS") <= 0;
    return on;
}

double minTime(double seconds)
{
    return smoke() ? 1e-6 : seconds;
}

} // namespace oryn::bench
