#include "Platform/Foundation/HeapTrim.h"

#include "Platform/Foundation/JobRegistry.h"

#include <QCoreApplication>
#include <QString>

#include <algorithm>
#include <atomic>
#include <thread>

#include <malloc.h>
#include <sys/prctl.h>

namespace oryn::HeapTrim {

namespace {

JobRegistry& worker()
{
    static JobRegistry& jobs = JobRegistry::serial(QStringLiteral("oryn.heap-trim"));
    return jobs;
}

// Set from the call that queues a trim until that trim starts: calls in between
// are served by it.
std::atomic<bool> g_queued{false};

} // namespace

int arenaCount()
{
    return int(std::max(1u, std::thread::hardware_concurrency())) + 1;
}

void capArenas()
{
    mallopt(M_ARENA_MAX, arenaCount());
}

void keepFrameBlocks()
{
    // Fixed thresholds: glibc would otherwise move them itself as blocks are
    // freed, and trim the heap's top at twice the mapping threshold.
    mallopt(M_MMAP_THRESHOLD, kFrameBlockBytes);
    mallopt(M_TRIM_THRESHOLD, kKeptTopBytes);
}

void smallPagesOnly()
{
    // Fails only on kernels without the setting (before 3.15), which have nothing to turn off here.
    prctl(PR_SET_THP_DISABLE, 1, 0, 0, 0);
}

void soon()
{
    // Past the application's end the pools are going or gone, and the process is too.
    if (!QCoreApplication::instance() || QCoreApplication::closingDown())
        return;
    if (g_queued.exchange(true, std::memory_order_acq_rel))
        return;
    worker().start([](JobContext&) {
        g_queued.store(false, std::memory_order_release);
        malloc_trim(0);
    });
}

void waitForTrimmed()
{
    worker().waitForIdle();
}

} // namespace oryn::HeapTrim
