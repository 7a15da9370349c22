#pragma once

#include "Platform/Foundation/FutureThen.h"
#include "Platform/Foundation/Job.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Platform/Foundation/MainThreadContext.h"

#include <QFuture>
#include <QMetaObject>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace oryn {

/// The one way a store or model runs long work: a member `JobSlot<T>` starts jobs
/// on a `JobRegistry` and hands their results back on the main thread.
///
/// Rules it keeps, so a store does not have to:
/// - A generation counter: `start` (or `cancel`) begins a new generation and asks
///   every job of the older ones to stop; their results are dropped, never delivered.
///   `add` runs one more job in the current generation (a batch of measurements).
/// - Results and progress arrive on the main thread, through the callbacks given to
///   `start`/`add` and `setProgressHandler`; a callback never runs after the slot
///   (so its owner) is gone.
/// - Destroying the slot cancels its jobs and returns at once: it never waits for
///   work. The work therefore captures values, never the owner; what it still
///   does after a cancel is its own business (a write may finish, an analysis
///   stops at its next check), and the application's shutdown joins it.
///
/// Threading: confined to the main thread, like the stores that hold it.
template <class T>
class JobSlot {
public:
    using Progress = std::function<void(float fraction)>;

    explicit JobSlot(JobRegistry& registry = JobRegistry::shared())
        : m_registry(&registry)
    {
    }
    ~JobSlot()
    {
        m_state->alive = false;
        cancelRunning();
    }
    JobSlot(const JobSlot&) = delete;
    JobSlot& operator=(const JobSlot&) = delete;

    /// Cancels the running jobs (their results are dropped) and starts `work(JobContext&)`.
    /// `deliver(T)` (or `deliver()` for void) runs on the main thread when it returns,
    /// unless a newer generation began or the slot is gone by then.
    template <class Work, class Deliver>
    Job<T> start(Work work, Deliver deliver)
    {
        cancel();
        return add(std::move(work), std::move(deliver));
    }

    /// Starts one more job in the current generation, beside those running.
    template <class Work, class Deliver>
    Job<T> add(Work work, Deliver deliver)
    {
        static_assert(std::is_same_v<std::invoke_result_t<Work, JobContext&>, T>, "the work must return T");
        const std::shared_ptr<State> state = m_state;
        const quint64 generation = state->generation;
        auto context = std::make_shared<JobContext>();
        context->setKey(m_key);
        const JobContext* id = context.get();
        // Progress moves on the work's thread; one post at a time carries the newest
        // value to the main thread, so a fast job does not flood the event queue.
        // The listener lives in the context, which the state holds: it keeps the
        // state weakly.
        auto posted = std::make_shared<std::atomic<bool>>(false);
        context->setProgressListener([weakState = std::weak_ptr<State>(state), generation, posted] {
            if (posted->exchange(true))
                return;
            QMetaObject::invokeMethod(
                mainThreadContext(),
                [weakState, generation, posted] {
                    posted->store(false);
                    const auto current = weakState.lock();
                    if (current && current->alive && generation == current->generation && current->onProgress)
                        current->onProgress(current->progress());
                },
                Qt::QueuedConnection);
        });
        Job<T> job = m_registry->start(std::move(work), context);
        state->jobs.push_back({std::move(context), false});
        ++state->running;
        auto finished = [state, generation, id] {
            // Runs on the main thread; false when the result is to be dropped.
            if (generation != state->generation)
                return false;
            for (Entry& entry : state->jobs) {
                if (entry.context.get() == id && !entry.done) {
                    entry.done = true;
                    --state->running;
                }
            }
            return state->alive;
        };
        // A job that ends before its continuation is attached would be delivered
        // inside this call; the caller has not finished starting it then, so such
        // a result waits for the next turn of the event loop. A job that never ran
        // (dropped by its pool) only leaves the generation. Both outcomes
        // go through the one continuation: a Qt cancel handler on the same context
        // would still be called when the context itself is destroyed (the
        // application object at exit) and asserts on the dead context.
        const auto starting = std::make_shared<bool>(true);
        FutureThen::on(job.future(), mainThreadContext(),
                       [finished, starting, deliver = std::make_shared<Deliver>(std::move(deliver))](QFuture<T> done) {
                           if (done.isCanceled()) {
                               (void)finished();
                               return;
                           }
                           if constexpr (std::is_void_v<T>) {
                               later(starting, [finished, deliver] {
                                   if (finished())
                                       (*deliver)();
                               });
                           } else {
                               later(starting, [finished, deliver, result = done.result()] {
                                   if (finished())
                                       (*deliver)(result);
                               });
                           }
                       });
        *starting = false;
        return job;
    }

private:
    // Runs `f` now, or on the next turn of the event loop while the job is starting.
    template <class F>
    static void later(const std::shared_ptr<bool>& starting, F f)
    {
        if (*starting)
            QMetaObject::invokeMethod(mainThreadContext(), std::move(f), Qt::QueuedConnection);
        else
            f();
    }

public:
    /// Asks the running jobs to stop and begins a new generation: nothing started
    /// before is delivered.
    void cancel()
    {
        cancelRunning();
        ++m_state->generation;
        m_state->jobs.clear();
        m_state->running = 0;
    }

    /// Asks the current generation's jobs to stop early but still delivers what
    /// they return (an export that says how far it got).
    void requestStop() { cancelRunning(); }

    /// A job of the current generation has not delivered yet.
    bool isRunning() const { return m_state->running > 0; }
    /// Counts `start` and `cancel` calls; a result belongs to the generation it was started in.
    quint64 generation() const { return m_state->generation; }
    /// The mean progress of the current generation's jobs (a delivered one counts as done).
    float progress() const { return m_state->progress(); }
    /// Called on the main thread when the current generation's progress moved.
    void setProgressHandler(Progress handler) { m_state->onProgress = std::move(handler); }

    /// Whom the jobs started from now on work for (JobRegistry::cancel(owner, kind)).
    void setKey(JobKey key) { m_key = std::move(key); }
    const JobKey& key() const { return m_key; }

private:
    struct Entry {
        std::shared_ptr<JobContext> context;
        bool done = false;
    };
    /// Shared with the callbacks posted to the main thread; only the main thread
    /// reads or writes it (the work's thread only copies the pointer).
    struct State {
        bool alive = true;
        quint64 generation = 0;
        int running = 0;
        std::vector<Entry> jobs;
        Progress onProgress;

        float progress() const
        {
            if (jobs.empty())
                return 0.0f;
            float sum = 0.0f;
            for (const Entry& entry : jobs)
                sum += entry.done ? 1.0f : entry.context->progress();
            return sum / float(jobs.size());
        }
    };

    void cancelRunning()
    {
        for (Entry& entry : m_state->jobs)
            entry.context->cancel();
    }

    JobRegistry* m_registry;
    JobKey m_key;
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

} // namespace oryn
