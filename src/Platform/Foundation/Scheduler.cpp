#include "Platform/Foundation/Scheduler.h"

#include "Platform/Foundation/RealScheduler.h"

#include <atomic>

namespace oryn {
namespace {

std::atomic<Scheduler*> g_substitute{nullptr};

} // namespace

Scheduler& Scheduler::shared()
{
    if (Scheduler* substitute = g_substitute.load())
        return *substitute;
    static RealScheduler real;
    return real;
}

void Scheduler::setShared(Scheduler* scheduler)
{
    g_substitute.store(scheduler);
}

} // namespace oryn
