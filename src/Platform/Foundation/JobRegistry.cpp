/*
 * Runs jobs on a thread pool and records each one as a weak context, for cancelling, and a future,
 * for waiting. A registry's mutex guards its own list; two process-wide lists, each with its own
 * mutex, hold the live registries and those kept for the application. Waiting is done on copies
 * taken under a lock, so no lock here is held while a job is waited for. Where both are needed,
 * the live list is locked before a registry.
 */
#include "Platform/Foundation/JobRegistry.h"

#include "Platform/Foundation/DirectWork.h"
#include "Platform/Foundation/WorkPools.h"
#include "Platform/Foundation/WorkerPriority.h"

#include <QCoreApplication>
#include <QHash>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <mutex>
#include <vector>

namespace oryn {

struct JobRegistry::State {
    // Null when the registry runs on a pool passed in; `pool` is set in both cases.
    std::unique_ptr<QThreadPool> ownPool;
    QThreadPool* pool = nullptr;
    mutable std::mutex mutex;
    struct Entry {
        // Weak, so the list does not keep a context alive; the queued work holds it strongly until
        // it has run.
        std::weak_ptr<JobContext> context;
        QFuture<void> done;
    };
    std::vector<Entry> jobs;
    bool shutDown = false;

    // The caller holds the mutex. Finished entries stay until the next enqueue or shutdown, so the
    // queries below test isFinished() themselves.
    void prune()
    {
        std::erase_if(jobs, [](const Entry& e) { return e.done.isFinished(); });
    }
};

namespace {

/// Every registry alive, so an owner's jobs can be cancelled wherever they run.
struct LiveRegistries {
    std::mutex mutex;
    std::vector<JobRegistry*> all;
};

LiveRegistries& liveRegistries()
{
    // Never deleted, so a registry destroyed late in the process can still take itself off the
    // list.
    static auto* live = new LiveRegistries;
    return *live;
}

void addLive(JobRegistry* registry)
{
    std::lock_guard lock(liveRegistries().mutex);
    liveRegistries().all.push_back(registry);
}

void removeLive(JobRegistry* registry)
{
    std::lock_guard lock(liveRegistries().mutex);
    std::erase(liveRegistries().all, registry);
}

} // namespace

JobRegistry::JobRegistry(int maxThreads)
    : d(std::make_unique<State>())
{
    addLive(this);
    d->ownPool = std::make_unique<QThreadPool>();
    // With 4 ideal threads this gives max(16, 8) = 16; with 12 it gives 24.
    d->ownPool->setMaxThreadCount(maxThreads > 0 ? maxThreads : std::max(16, QThread::idealThreadCount() * 2));
    d->pool = d->ownPool.get();
}

JobRegistry::JobRegistry(QThreadPool& pool)
    : d(std::make_unique<State>())
{
    d->pool = &pool;
    addLive(this);
}

JobRegistry::~JobRegistry()
{
    // Off the list first: this waits for a cancelEverywhere() in progress to let go of the
    // pointer, and later ones no longer find this registry while it shuts down.
    removeLive(this);
    shutdown();
}

namespace {

/// The application's registries (shared, media, serial queues). They are made on
/// first use and kept for the process; the application's shutdown shuts each down.
struct ApplicationRegistries {
    std::mutex mutex;
    std::vector<JobRegistry*> all;
    QHash<QString, JobRegistry*> serial;
};

ApplicationRegistries& applicationRegistries()
{
    static auto* registries = new ApplicationRegistries;
    return *registries;
}

void shutDownApplicationRegistries()
{
    std::vector<JobRegistry*> all;
    {
        // Copied so that the lock is free while jobs are joined; a job that asks for a serial
        // registry as it ends needs the same lock.
        std::lock_guard lock(applicationRegistries().mutex);
        all = applicationRegistries().all;
    }
    // Every job is cancelled first, then joined: a long job never holds up the
    // cancel of the next one.
    for (JobRegistry* registry : all)
        registry->cancelAll();
    for (JobRegistry* registry : all)
        registry->shutdown();
    WorkPools::waitForAll();
}

/// Keeps `registry` for the process. Called with the registry's pool already made,
/// so this routine (added after the pools' own) runs before the pools drain.
JobRegistry* keepForProcess(JobRegistry* registry)
{
    static const bool routineAdded = [] {
        // Runs while the application object is destroyed: every job is cancelled and
        // joined, then the shared pools drain, before any static object goes away.
        qAddPostRoutine(shutDownApplicationRegistries);
        return true;
    }();
    (void)routineAdded;
    std::lock_guard lock(applicationRegistries().mutex);
    applicationRegistries().all.push_back(registry);
    return registry;
}

} // namespace

JobRegistry& JobRegistry::shared()
{
    static JobRegistry* registry = keepForProcess(new JobRegistry(DirectWork::longWork()));
    return *registry;
}

JobRegistry& JobRegistry::media()
{
    static JobRegistry* registry = keepForProcess(new JobRegistry(DirectWork::media()));
    return *registry;
}

JobRegistry& JobRegistry::serial(const QString& name)
{
    // The pool is made before the registry is kept, as keepForProcess() requires.
    QThreadPool& pool = DirectWork::serial(name);
    {
        std::lock_guard lock(applicationRegistries().mutex);
        if (JobRegistry* found = applicationRegistries().serial.value(name))
            return *found;
    }
    // Creation has a mutex of its own because keepForProcess() takes the application lock, which
    // cannot be taken twice by one thread. The second lookup finds a registry that another thread
    // made between the first lookup and this lock, so a name gets one registry.
    static std::mutex creating;
    std::lock_guard created(creating);
    {
        std::lock_guard lock(applicationRegistries().mutex);
        if (JobRegistry* found = applicationRegistries().serial.value(name))
            return *found;
    }
    JobRegistry* registry = keepForProcess(new JobRegistry(pool));
    std::lock_guard lock(applicationRegistries().mutex);
    applicationRegistries().serial.insert(name, registry);
    return *registry;
}

void JobRegistry::enqueue(const std::shared_ptr<JobContext>& context, QFuture<void> done, std::function<void()> run)
{
    {
        std::lock_guard lock(d->mutex);
        d->prune();
        // The flag is read under the lock shutdown() sets it under: a job is either in the list
        // shutdown() copies or cancelled here. A late job is still queued and run, so its future
        // finishes.
        if (d->shutDown)
            context->cancel();
        // Recorded before it is handed to the pool, so a job still waiting for a thread is already
        // counted, cancelled and waited for.
        d->jobs.push_back({context, done});
    }
    // Background jobs run lowered; the others on threads that never were.
    const bool lowered = WorkerPriority::runsLowered(context->kind());
    DirectWork::forLevel(*d->pool, lowered).start([lowered, run = std::move(run)] {
        if (lowered)
            WorkerPriority::lowerThisThread();
        run();
    });
}

int JobRegistry::activeCount() const
{
    std::lock_guard lock(d->mutex);
    return int(
        std::count_if(d->jobs.begin(), d->jobs.end(), [](const State::Entry& e) { return !e.done.isFinished(); }));
}

void JobRegistry::cancelAll()
{
    std::vector<State::Entry> jobs;
    {
        std::lock_guard lock(d->mutex);
        jobs = d->jobs;
    }
    for (State::Entry& e : jobs) {
        // A context that is gone belongs to work that no longer needs a cancel.
        if (auto context = e.context.lock())
            context->cancel();
    }
}

int JobRegistry::cancel(const QString& owner, const QString& kind)
{
    // With owner "a" and an empty kind this matches jobs "a"/"proxy" and "a"/"sceneCuts"; with
    // kind "proxy", only the first.
    const JobKey wanted{owner, kind};
    std::vector<std::shared_ptr<JobContext>> matching;
    {
        std::lock_guard lock(d->mutex);
        for (const State::Entry& e : d->jobs) {
            if (e.done.isFinished())
                continue;
            if (auto context = e.context.lock(); context && wanted.covers(context->key()))
                matching.push_back(std::move(context));
        }
    }
    for (const auto& context : matching)
        context->cancel();
    // Counts jobs asked, not jobs stopped: one cancelled earlier that has not returned yet is
    // counted again.
    return int(matching.size());
}

bool JobRegistry::running(const QString& owner, const QString& kind) const
{
    const JobKey wanted{owner, kind};
    std::lock_guard lock(d->mutex);
    return std::any_of(d->jobs.begin(), d->jobs.end(), [&](const State::Entry& e) {
        const auto context = e.context.lock();
        return context && !e.done.isFinished() && wanted.covers(context->key());
    });
}

QList<JobKey> JobRegistry::runningKeys() const
{
    QList<JobKey> keys;
    std::lock_guard lock(d->mutex);
    // Entries are appended as jobs start and pruning keeps their order, so the keys come out in
    // starting order. Two jobs with the same key give it twice.
    for (const State::Entry& e : d->jobs) {
        const auto context = e.context.lock();
        if (context && !e.done.isFinished() && !context->key().owner.isEmpty())
            keys.append(context->key());
    }
    return keys;
}

int JobRegistry::cancelEverywhere(const QString& owner, const QString& kind)
{
    // Held for the whole loop: a registry being destroyed waits in removeLive(), so each pointer
    // stays valid. Cancelling only sets flags and wakes waiters, so the lock is not held for long.
    std::lock_guard lock(liveRegistries().mutex);
    int cancelled = 0;
    for (JobRegistry* registry : liveRegistries().all)
        cancelled += registry->cancel(owner, kind);
    return cancelled;
}

void JobRegistry::waitForIdle()
{
    // A job started after this copy is not waited for.
    std::vector<State::Entry> jobs;
    {
        std::lock_guard lock(d->mutex);
        jobs = d->jobs;
    }
    for (State::Entry& e : jobs)
        e.done.waitForFinished();
}

void JobRegistry::waitForIdleEverywhere()
{
    // The futures are copied under the locks and waited on outside them: a job may
    // make or destroy a registry of its own as it ends.
    std::vector<QFuture<void>> done;
    {
        std::lock_guard lock(liveRegistries().mutex);
        for (JobRegistry* registry : liveRegistries().all) {
            std::lock_guard jobs(registry->d->mutex);
            for (const State::Entry& e : registry->d->jobs)
                done.push_back(e.done);
        }
    }
    // Each copied future keeps its own shared state, so it can be waited on even if its registry
    // has been destroyed meanwhile.
    for (QFuture<void>& f : done)
        f.waitForFinished();
}

void JobRegistry::shutdown()
{
    std::vector<State::Entry> jobs;
    {
        std::lock_guard lock(d->mutex);
        d->shutDown = true;
        jobs = d->jobs;
    }
    // All are cancelled before the first wait, so the jobs wind down side by side rather than one
    // after another.
    for (State::Entry& e : jobs) {
        if (auto context = e.context.lock())
            context->cancel();
    }
    for (State::Entry& e : jobs)
        e.done.waitForFinished();
    // A job's future finishes inside its task, slightly before the task returns; this waits for
    // the pool's threads to be done with the tasks as well. A pool passed in is left to its owner.
    if (d->ownPool)
        d->ownPool->waitForDone();
    std::lock_guard lock(d->mutex);
    d->prune();
}

} // namespace oryn
