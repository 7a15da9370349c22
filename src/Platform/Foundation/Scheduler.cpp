#include "Platform/Foundation/Scheduler.h"

#include "Platform/Foundation/RealScheduler.h"

#include <QObject>
#include <QPointer>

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

Scheduler::TaskId scheduleFor(Scheduler& scheduler, qint64 delayMs, QObject* context, std::function<void()> callback)
{
    if (!context)
        return scheduler.schedule(delayMs, std::move(callback));
    return scheduler.schedule(delayMs, [guard = QPointer<QObject>(context), callback = std::move(callback)] {
        if (guard)
            callback();
    });
}

} // namespace oryn
