#pragma once

// The calling thread's CPU time, for tests that hold how a cost grows as a ratio:
// CPU time, not the clock on the wall, so other programs' load does not enter it.

#include <QtGlobal>

#include <malloc.h>
#include <time.h>

namespace oryn::test {

inline qint64 threadCpuNanos()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

/// Gives the heap's free memory back before a measured run, so that a small run
/// pays for the pages it touches as a large one does (a run repeated in one
/// process would otherwise find them mapped already, and a ratio over sizes grow).
inline void releaseFreeHeap()
{
    malloc_trim(0);
}

} // namespace oryn::test
