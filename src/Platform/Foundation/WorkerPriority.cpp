#include "Platform/Foundation/WorkerPriority.h"

#include <algorithm>
#include <atomic>
#include <cerrno>

#if defined(__linux__)
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace oryn::WorkerPriority {

namespace {

#if defined(__linux__)
// On Linux the nice value belongs to each thread: PRIO_PROCESS with a thread id
// reads or sets that thread alone, and with the process id the main thread's.
int niceOf(pid_t task)
{
    errno = 0;
    const int nice = getpriority(PRIO_PROCESS, static_cast<id_t>(task));
    return errno == 0 ? nice : 0;
}
#endif

} // namespace

int niceOfThisThread()
{
#if defined(__linux__)
    return niceOf(gettid());
#else
    return 0;
#endif
}

namespace {

std::atomic<int> g_loweredSteps{kNiceSteps};

} // namespace

int loweredSteps()
{
    return g_loweredSteps.load(std::memory_order_relaxed);
}

void setLoweredStepsForTesting(int steps)
{
    g_loweredSteps.store(std::clamp(steps, 1, kNiceSteps), std::memory_order_relaxed);
}

namespace {

// Whether this thread runs below the main thread, read from the kernel once (a
// thread keeps the level it was started at until it lowers itself).
thread_local int t_lowered = -1;

} // namespace

bool thisThreadIsLowered()
{
#if defined(__linux__)
    if (t_lowered < 0)
        t_lowered = niceOfThisThread() > niceOf(getpid()) ? 1 : 0;
    return t_lowered == 1;
#else
    return false;
#endif
}

void lowerThisThread()
{
#if defined(__linux__)
    thread_local bool lowered = false;
    if (lowered)
        return;
    lowered = true;
    const int main = niceOf(getpid());
    const int target = std::min(19, main + loweredSteps());
    if (niceOfThisThread() < target)
        (void)setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), target);
    t_lowered = niceOfThisThread() > main ? 1 : 0;
#endif
}

} // namespace oryn::WorkerPriority
