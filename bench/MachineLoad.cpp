/*
 * Reads processor times and the load average from /proc and words them as a note on the machine's
 * load. markLoadSpan stores a sample; loadSinceMark takes another and compares the two, leaving
 * the mark in place. If either sample is missing, the note is made from the load average without
 * shares.
 */
#include "MachineLoad.h"

#include <QFile>

#include <sys/resource.h>
#include <unistd.h>

namespace oryn::bench {

namespace {

double secondsOf(const timeval& t)
{
    return double(t.tv_sec) + double(t.tv_usec) / 1e6;
}

std::optional<CpuTimes>& mark()
{
    static std::optional<CpuTimes> at;
    return at;
}

} // namespace

std::optional<CpuTimes> sampleCpuTimes()
{
    QFile stat(QStringLiteral("/proc/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return std::nullopt;
    std::optional<CpuTimes> times = parseProcStat(stat.read(4096), double(sysconf(_SC_CLK_TCK)));
    if (!times)
        return std::nullopt;
    rusage self{}, children{};
    getrusage(RUSAGE_SELF, &self);
    // Child processes count only once they have been waited for, so a peer still running is not
    // yet in this figure.
    getrusage(RUSAGE_CHILDREN, &children);
    times->ownSeconds = secondsOf(self.ru_utime) + secondsOf(self.ru_stime) + secondsOf(children.ru_utime)
        + secondsOf(children.ru_stime);
    return times;
}

double loadAverage1()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    return f.readAll().split(' ').value(0).toDouble();
}

void markLoadSpan()
{
    mark() = sampleCpuTimes();
}

QString loadSinceMark()
{
    std::optional<LoadShare> share;
    if (const std::optional<CpuTimes> now = sampleCpuTimes(); now && mark())
        share = loadBetween(*mark(), *now);
    return loadNote(loadAverage1(), share);
}

} // namespace oryn::bench
