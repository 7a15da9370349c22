#include "Platform/Foundation/WorkPools.h"

#include <QCoreApplication>
#include <QThread>
#include <QThreadPool>

#include <algorithm>

namespace oryn::WorkPools {

namespace {

struct Pools {
    QThreadPool compute;
    QThreadPool media;
    QThreadPool longWork;

    Pools()
    {
        compute.setObjectName(QStringLiteral("oryn-compute"));
        compute.setMaxThreadCount(std::max(1, QThread::idealThreadCount()));
        media.setObjectName(QStringLiteral("oryn-media"));
        // Each decoder threads itself as well, so a few jobs saturate the machine.
        media.setMaxThreadCount(std::clamp(QThread::idealThreadCount() / 2, 2, 4));
        longWork.setObjectName(QStringLiteral("oryn-jobs"));
        // Jobs and their helpers block for their whole length; they must never queue
        // behind one another, so the bound only guards against runaway starts.
        longWork.setMaxThreadCount(std::max(64, QThread::idealThreadCount() * 4));
        // Drained while the application object is destroyed, before static objects
        // go; the job registry's own routine, added later, runs before this one.
        qAddPostRoutine(waitForAll);
    }
};

Pools& pools()
{
    static Pools instance;
    return instance;
}

} // namespace

QThreadPool& compute()
{
    return pools().compute;
}
QThreadPool& media()
{
    return pools().media;
}
QThreadPool& longWork()
{
    return pools().longWork;
}

void waitForAll()
{
    // Jobs first: a job may be waiting for pieces it gave the other pools, so
    // those keep their queues until it has returned. Cache and probe requests
    // nobody waits for any more are dropped (their futures end cancelled).
    longWork().waitForDone();
    media().clear();
    media().waitForDone();
    compute().waitForDone();
}

} // namespace oryn::WorkPools
