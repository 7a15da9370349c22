#pragma once

#include "Platform/Foundation/Scheduler.h"

#include <QHash>

#include <map>
#include <utility>

namespace oryn {

/// A scheduler with a hand-driven clock for tests. Time stands still until
/// advance() moves it; then every callback that falls due runs, in order of due
/// time and, for equal times, in the order they were scheduled, each seeing now()
/// at its own due time. Callbacks scheduled by callbacks run in the same advance
/// when they fall due within it.
class FakeScheduler final : public Scheduler {
public:
    /// Starts the clock at `start` milliseconds.
    explicit FakeScheduler(qint64 start = 0);

    qint64 now() const override;
    TaskId schedule(qint64 delayMs, std::function<void()> callback) override;
    void cancel(TaskId id) override;

    /// Moves the clock `ms` forward (a negative step counts as none), running what falls due.
    void advance(qint64 ms);
    /// Callbacks scheduled and not yet run or cancelled.
    qsizetype pendingCount() const;

private:
    qint64 m_now = 0;
    TaskId m_lastId = 0;
    // Ordered by due time, then by id, which grows with each schedule() call.
    std::map<std::pair<qint64, TaskId>, std::function<void()>> m_queue;
    QHash<TaskId, qint64> m_dueById;
};

} // namespace oryn
