#pragma once

#include <QtGlobal>

#include <functional>

class QObject;

namespace oryn {

/// Timers and delays behind one interface, so a store that debounces a save or
/// expires a toast can be tested instantly with FakeScheduler instead of waiting.
///
/// A callback never runs inside schedule(), even with no delay, and runs at most
/// once, on the scheduler's thread (the main thread for the real one).
class Scheduler {
public:
    /// Names a scheduled callback for cancel(); 0 is never given out.
    using TaskId = quint64;

    virtual ~Scheduler() = default;

    /// Milliseconds on a monotonic clock; only differences mean anything.
    virtual qint64 now() const = 0;
    /// Runs `callback` once, `delayMs` from now (a negative delay counts as none).
    virtual TaskId schedule(qint64 delayMs, std::function<void()> callback) = 0;
    /// Drops a callback that has not run yet; finished or unknown ids are ignored.
    virtual void cancel(TaskId id) = 0;

    /// The process-wide scheduler: the substitute when one is set, otherwise a
    /// RealScheduler.
    static Scheduler& shared();
    /// Substitutes `scheduler` (not owned; it must outlive its use), for tests;
    /// nullptr restores the real one.
    static void setShared(Scheduler* scheduler);
};

/// Schedules `callback` on `scheduler` like schedule(), but skips it if `context` has
/// been destroyed by the time it falls due, so a widget's delayed work never touches a
/// deleted widget. A null `context` means the callback always runs.
Scheduler::TaskId scheduleFor(Scheduler& scheduler, qint64 delayMs, QObject* context, std::function<void()> callback);

} // namespace oryn
