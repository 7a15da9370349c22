#include "Platform/Foundation/JobRegistry.h"

#include "Platform/Foundation/WorkPools.h"

#include <QCoreApplication>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <mutex>
#include <vector>

namespace oryn {

struct JobRegistry::State {
    std::unique_ptr<QThreadPool> ownPool;
    QThreadPool* pool = nullptr;
    mutable std::mutex mutex;
    struct Entry {
        std::weak_ptr<JobContext> context;
        QFuture<void> done;
    };
    std::vector<Entry> jobs;
    bool shutDown = false;

    void prune()
    {
        std::erase_if(jobs, [](const Entry& e) { return e.done.isFinished(); });
    }
};

JobRegistry::JobRegistry(int maxThreads)
    : d(std::make_unique<State>())
{
    d->ownPool = std::make_unique<QThreadPool>();
    d->ownPool->setMaxThreadCount(maxThreads > 0 ? maxThreads : std::max(16, QThread::idealThreadCount() * 2));
    d->pool = d->ownPool.get();
}

JobRegistry::JobRegistry(QThreadPool& pool)
    : d(std::make_unique<State>())
{
    d->pool = &pool;
}

JobRegistry::~JobRegistry()
{
    shutdown();
}

JobRegistry& JobRegistry::shared()
{
    static JobRegistry* registry = [] {
        auto* r = new JobRegistry(WorkPools::longWork());
        // Runs while the application object is destroyed: every job is cancelled and
        // joined, then the shared pools drain, before any static object goes away.
        qAddPostRoutine([] {
            JobRegistry::shared().shutdown();
            WorkPools::waitForAll();
        });
        return r;
    }();
    return *registry;
}

void JobRegistry::enqueue(const std::shared_ptr<JobContext>& context, QFuture<void> done, std::function<void()> run)
{
    {
        std::lock_guard lock(d->mutex);
        d->prune();
        if (d->shutDown)
            context->cancel();
        d->jobs.push_back({context, done});
    }
    d->pool->start(std::move(run));
}

int JobRegistry::activeCount() const
{
    std::lock_guard lock(d->mutex);
    return int(
        std::count_if(d->jobs.begin(), d->jobs.end(), [](const State::Entry& e) { return !e.done.isFinished(); }));
}

void JobRegistry::shutdown()
{
    std::vector<State::Entry> jobs;
    {
        std::lock_guard lock(d->mutex);
        d->shutDown = true;
        jobs = d->jobs;
    }
    for (State::Entry& e : jobs) {
        if (auto context = e.context.lock())
            context->cancel();
    }
    for (State::Entry& e : jobs)
        e.done.waitForFinished();
    if (d->ownPool)
        d->ownPool->waitForDone();
    std::lock_guard lock(d->mutex);
    d->prune();
}

} // namespace oryn
