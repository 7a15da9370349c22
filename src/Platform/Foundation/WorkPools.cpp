#include "Platform/Foundation/WorkPools.h"

#include "Platform/Foundation/DirectWork.h"

#include "Platform/Foundation/FutureThen.h"

#include <QCoreApplication>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace oryn {

namespace {

struct Pools {
    QThreadPool compute;
    QThreadPool loweredCompute;
    QThreadPool media;
    QThreadPool longWork;
    QThreadPool loweredLongWork;
    std::mutex serialMutex;
    std::map<QString, std::unique_ptr<QThreadPool>> serial;

    Pools()
    {
        compute.setObjectName(QStringLiteral("oryn-compute"));
        compute.setMaxThreadCount(std::max(1, QThread::idealThreadCount()));
        loweredCompute.setObjectName(QStringLiteral("oryn-compute-background"));
        loweredCompute.setMaxThreadCount(compute.maxThreadCount());
        media.setObjectName(QStringLiteral("oryn-media"));
        // Each decoder threads itself as well, so a few jobs saturate the machine.
        media.setMaxThreadCount(std::clamp(QThread::idealThreadCount() / 2, 2, 4));
        longWork.setObjectName(QStringLiteral("oryn-jobs"));
        // Jobs and their helpers block for their whole length; they must never queue
        // behind one another, so the bound only guards against runaway starts.
        longWork.setMaxThreadCount(std::max(64, QThread::idealThreadCount() * 4));
        loweredLongWork.setObjectName(QStringLiteral("oryn-jobs-background"));
        loweredLongWork.setMaxThreadCount(longWork.maxThreadCount());
        // The continuations' thread is made first, so its exit routine is added
        // before this one and runs after it (routines run in reverse order): a job
        // that ends while the pools drain still has its continuation delivered.
        (void)FutureThen::continuationContext();
        // Drained while the application object is destroyed, before static objects
        // go; the job registry's own routine, added later, runs before this one.
        qAddPostRoutine(WorkPools::waitForAll);
    }
};

Pools& pools()
{
    static Pools instance;
    return instance;
}

} // namespace

QThreadPool& DirectWork::compute()
{
    Pools& all = pools();
    if (!WorkerPriority::thisThreadIsLowered())
        return all.compute;
    // As many threads as the first set, which the performance mode sets.
    if (all.loweredCompute.maxThreadCount() != all.compute.maxThreadCount())
        all.loweredCompute.setMaxThreadCount(all.compute.maxThreadCount());
    return all.loweredCompute;
}
QThreadPool& DirectWork::media()
{
    return pools().media;
}
QThreadPool& DirectWork::longWork()
{
    Pools& all = pools();
    return WorkerPriority::thisThreadIsLowered() ? all.loweredLongWork : all.longWork;
}

QThreadPool& DirectWork::forLevel(QThreadPool& pool, bool lowered)
{
    Pools& all = pools();
    if (&pool == &all.compute || &pool == &all.loweredCompute)
        return lowered ? all.loweredCompute : all.compute;
    if (&pool == &all.longWork || &pool == &all.loweredLongWork)
        return lowered ? all.loweredLongWork : all.longWork;
    return pool;
}

void DirectWork::settleOn(const QThreadPool& pool)
{
    Pools& all = pools();
    if (&pool != &all.compute && &pool != &all.longWork)
        WorkerPriority::lowerThisThread();
}

QThreadPool& DirectWork::serial(const QString& name)
{
    Pools& all = pools();
    std::lock_guard lock(all.serialMutex);
    std::unique_ptr<QThreadPool>& pool = all.serial[name];
    if (!pool) {
        pool = std::make_unique<QThreadPool>();
        pool->setObjectName(name);
        pool->setMaxThreadCount(1);
        // Nobody waits for a queue that has been idle for a while; its thread goes
        // until the next job comes.
        pool->setExpiryTimeout(5000);
    }
    return *pool;
}

int WorkPools::computeThreads()
{
    return std::max(1, DirectWork::compute().maxThreadCount());
}

void WorkPools::setComputeThreads(int threads)
{
    pools().compute.setMaxThreadCount(std::max(1, threads));
}

int WorkPools::mediaThreads()
{
    return std::max(1, pools().media.maxThreadCount());
}

void DirectWork::startCompute(std::function<void()> piece)
{
    start(compute(), std::move(piece));
}

void DirectWork::start(QThreadPool& pool, std::function<void()> piece)
{
    pool.start([&pool, piece = std::move(piece)] {
        settleOn(pool);
        piece();
    });
}

namespace {

/// The runs of one shareRuns() call; shared with the pool tasks, which may start
/// after the call has returned and then find nothing left to claim.
struct RunShare {
    std::function<void(int)> work;
    int runs = 0;
    std::atomic<int> next{0};
    std::atomic<int> done{0};

    void claimRuns()
    {
        int finished = 0;
        for (int run = next.fetch_add(1, std::memory_order_relaxed); run < runs;
             run = next.fetch_add(1, std::memory_order_relaxed)) {
            work(run);
            ++finished;
        }
        if (finished > 0 && done.fetch_add(finished, std::memory_order_acq_rel) + finished == runs)
            done.notify_all();
    }
};

} // namespace

void WorkPools::shareRuns(int runs, const std::function<void(int run)>& work)
{
    if (runs <= 0)
        return;
    if (runs == 1) {
        work(0);
        return;
    }
    auto share = std::make_shared<RunShare>();
    share->work = work;
    share->runs = runs;
    QThreadPool& pool = DirectWork::compute();
    for (int i = std::min(runs - 1, std::max(1, pool.maxThreadCount())); i > 0; --i)
        pool.start([&pool, share] {
            DirectWork::settleOn(pool);
            share->claimRuns();
        });
    share->claimRuns();
    // Only runs already claimed by a pool thread are left: wait for those.
    for (int seen = share->done.load(std::memory_order_acquire); seen != runs;
         seen = share->done.load(std::memory_order_acquire))
        share->done.wait(seen, std::memory_order_acquire);
}

void WorkPools::waitForAll()
{
    // Jobs first: a job may be waiting for pieces it gave the other pools, so
    // those keep their queues until it has returned. Cache and probe requests
    // nobody waits for any more are dropped (their futures end cancelled).
    pools().longWork.waitForDone();
    pools().loweredLongWork.waitForDone();
    {
        // Queued writes are never dropped: each is waited for.
        Pools& all = pools();
        std::vector<QThreadPool*> serial;
        {
            std::lock_guard lock(all.serialMutex);
            for (auto& [name, pool] : all.serial)
                serial.push_back(pool.get());
        }
        for (QThreadPool* pool : serial)
            pool->waitForDone();
    }
    pools().media.clear();
    pools().media.waitForDone();
    pools().compute.waitForDone();
    pools().loweredCompute.waitForDone();
}

} // namespace oryn
