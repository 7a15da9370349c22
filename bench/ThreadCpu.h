#pragma once
// The calling thread's own CPU time: what a goal on the GUI thread's turns judges,
// since a core handed to another process on a busy machine is not work of ours.

#include <QtGlobal>

#include <ctime>

namespace oryn::bench {

/// CPU time the calling thread has used, in nanoseconds.
inline qint64 threadCpuNs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return qint64(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

} // namespace oryn::bench
