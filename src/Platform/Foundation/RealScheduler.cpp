#include "Platform/Foundation/RealScheduler.h"

#include "Platform/Foundation/Checked.h"

#include <QTimer>

#include <algorithm>
#include <limits>

namespace oryn {

RealScheduler::RealScheduler()
{
    m_clock.start();
}

RealScheduler::~RealScheduler() = default;

qint64 RealScheduler::now() const
{
    return m_clock.elapsed();
}

Scheduler::TaskId RealScheduler::schedule(qint64 delayMs, std::function<void()> callback)
{
    const TaskId id = ++m_lastId;
    Task& task = m_tasks[id];
    task.due = saturatingAdd(now(), std::max<qint64>(delayMs, 0));
    task.callback = std::move(callback);
    task.timer = std::make_unique<QTimer>();
    task.timer->setSingleShot(true);
    task.timer->setTimerType(Qt::PreciseTimer);
    QObject::connect(task.timer.get(), &QTimer::timeout, task.timer.get(), [this, id] { fire(id); });
    arm(task);
    return id;
}

void RealScheduler::arm(Task& task)
{
    // A QTimer interval is an int; longer delays are covered in several steps.
    const qint64 remaining = std::clamp<qint64>(task.due - now(), 0, std::numeric_limits<int>::max());
    task.timer->start(static_cast<int>(remaining));
}

void RealScheduler::cancel(TaskId id)
{
    const auto it = m_tasks.find(id);
    if (it == m_tasks.end())
        return;
    // cancel() may be called from inside the timer's own signal; delete it later.
    it->second.timer->stop();
    it->second.timer.release()->deleteLater();
    m_tasks.erase(it);
}

void RealScheduler::fire(TaskId id)
{
    const auto it = m_tasks.find(id);
    if (it == m_tasks.end())
        return;
    if (it->second.due > now()) {
        arm(it->second);
        return;
    }
    std::function<void()> callback = std::move(it->second.callback);
    it->second.timer.release()->deleteLater();
    m_tasks.erase(it);
    callback();
}

} // namespace oryn
