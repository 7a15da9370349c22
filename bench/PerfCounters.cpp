#include "PerfCounters.h"

#include "BenchHarness.h"

#include <QDir>

#include <linux/perf_event.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>

namespace oryn::bench {

namespace {

int openCounter(pid_t tid, std::uint64_t config, bool inherit)
{
    perf_event_attr attr;
    std::memset(&attr, 0, sizeof attr);
    attr.size = sizeof attr;
    attr.type = PERF_TYPE_HARDWARE;
    attr.config = config;
    // User space only: what the kernel does for a process (page faults, other
    // programs' interrupts) is not the program's work, and an unprivileged user may
    // count only this.
    attr.exclude_kernel = 1;
    attr.exclude_hv = 1;
    attr.inherit = inherit ? 1 : 0;
    return int(syscall(SYS_perf_event_open, &attr, tid, -1, -1, 0));
}

double sumOf(const std::vector<int>& fds)
{
    double sum = 0;
    for (const int fd : fds) {
        std::uint64_t value = 0;
        if (::read(fd, &value, sizeof value) == ssize_t(sizeof value))
            sum += double(value);
    }
    return sum;
}

} // namespace

Counts& Counts::operator+=(const Counts& other)
{
    instructions += other.instructions;
    cycles += other.cycles;
    counted = counted || other.counted;
    return *this;
}

void PerfCounters::open(pid_t tid, bool inherit)
{
    const int instructions = openCounter(tid, PERF_COUNT_HW_INSTRUCTIONS, inherit);
    if (instructions < 0)
        return;
    const int cycles = openCounter(tid, PERF_COUNT_HW_CPU_CYCLES, inherit);
    if (cycles < 0) {
        ::close(instructions);
        return;
    }
    m_instructions.push_back(instructions);
    m_cycles.push_back(cycles);
}

PerfCounters PerfCounters::thisThread()
{
    PerfCounters counters;
    counters.open(0, false);
    return counters;
}

PerfCounters PerfCounters::inherited()
{
    PerfCounters counters;
    counters.open(0, true);
    return counters;
}

PerfCounters PerfCounters::thisProcess()
{
    PerfCounters counters;
    // A thread that ends meanwhile keeps its count in its counter; one started
    // meanwhile joins its starter's.
    const QStringList tasks = QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& task : tasks) {
        bool ok = false;
        const pid_t tid = pid_t(task.toInt(&ok));
        if (ok)
            counters.open(tid, true);
    }
    return counters;
}

PerfCounters::PerfCounters(PerfCounters&& other) noexcept
    : m_instructions(std::move(other.m_instructions))
    , m_cycles(std::move(other.m_cycles))
{
    other.m_instructions.clear();
    other.m_cycles.clear();
}

PerfCounters::~PerfCounters()
{
    for (const int fd : m_instructions)
        ::close(fd);
    for (const int fd : m_cycles)
        ::close(fd);
}

Counts PerfCounters::read() const
{
    Counts counts;
    counts.counted = !m_instructions.empty();
    counts.instructions = sumOf(m_instructions);
    counts.cycles = sumOf(m_cycles);
    return counts;
}

Counts medianCounts(const std::vector<Counts>& counts)
{
    std::vector<double> instructions;
    std::vector<double> cycles;
    Counts out;
    for (const Counts& c : counts) {
        if (!c.counted)
            continue;
        instructions.push_back(c.instructions);
        cycles.push_back(c.cycles);
        out.counted = true;
    }
    if (out.counted) {
        out.instructions = median(instructions);
        out.cycles = median(cycles);
    }
    return out;
}

} // namespace oryn::bench
