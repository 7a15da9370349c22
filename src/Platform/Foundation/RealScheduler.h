#pragma once

#include "Platform/Foundation/Scheduler.h"

#include <QElapsedTimer>

#include <map>
#include <memory>

class QTimer;

namespace oryn {

/// The scheduler on Qt's timers. Callbacks run from the event loop of the thread
/// that called schedule(); use it from the main thread. A callback never runs
/// before its delay has passed on now()'s clock.
class RealScheduler final : public Scheduler {
public:
    RealScheduler();
    ~RealScheduler() override;
    RealScheduler(const RealScheduler&) = delete;
    RealScheduler& operator=(const RealScheduler&) = delete;

    qint64 now() const override;
    TaskId schedule(qint64 delayMs, std::function<void()> callback) override;
    void cancel(TaskId id) override;

private:
    struct Task {
        std::unique_ptr<QTimer> timer;
        qint64 due = 0;
        std::function<void()> callback;
    };
    void fire(TaskId id);
    void arm(Task& task);

    QElapsedTimer m_clock;
    std::map<TaskId, Task> m_tasks;
    TaskId m_lastId = 0;
};

} // namespace oryn
