#include "Platform/Foundation/FakeScheduler.h"

#include "Platform/Foundation/Checked.h"

#include <algorithm>

namespace oryn {

FakeScheduler::FakeScheduler(qint64 start)
    : m_now(start)
{
}

qint64 FakeScheduler::now() const
{
    return m_now;
}

Scheduler::TaskId FakeScheduler::schedule(qint64 delayMs, std::function<void()> callback)
{
    const TaskId id = ++m_lastId;
    const qint64 due = saturatingAdd(m_now, std::max<qint64>(delayMs, 0));
    m_queue.emplace(std::pair(due, id), std::move(callback));
    m_dueById.insert(id, due);
    return id;
}

void FakeScheduler::cancel(TaskId id)
{
    const auto due = m_dueById.constFind(id);
    if (due == m_dueById.constEnd())
        return;
    m_queue.erase(std::pair(*due, id));
    m_dueById.erase(due);
}

void FakeScheduler::advance(qint64 ms)
{
    const qint64 target = saturatingAdd(m_now, std::max<qint64>(ms, 0));
    while (!m_queue.empty() && m_queue.begin()->first.first <= target) {
        const auto first = m_queue.begin();
        const auto [due, id] = first->first;
        std::function<void()> callback = std::move(first->second);
        m_queue.erase(first);
        m_dueById.remove(id);
        m_now = std::max(m_now, due);
        callback();
    }
    m_now = std::max(m_now, target);
}

qsizetype FakeScheduler::pendingCount() const
{
    return static_cast<qsizetype>(m_queue.size());
}

} // namespace oryn
