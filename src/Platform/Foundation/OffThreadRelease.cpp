#include "Platform/Foundation/OffThreadRelease.h"

#include "Platform/Foundation/WorkPools.h"

#include <QCoreApplication>
#include <QString>
#include <QThreadPool>

namespace oryn::OffThreadRelease {

namespace {

QThreadPool& queue()
{
    static QThreadPool& pool = WorkPools::serial(QStringLiteral("oryn.release"));
    return pool;
}

} // namespace

void destroyThere(std::function<void()> piece)
{
    // Past the application's end the pools are going or gone: the caller frees.
    if (!QCoreApplication::instance() || QCoreApplication::closingDown()) {
        piece();
        return;
    }
    // The piece runs (dropping its last hold) on the queue; a queue that drops it
    // unrun at shutdown frees the values where it drops them, which is as safe.
    WorkPools::start(queue(), std::move(piece));
}

void waitForReleased()
{
    queue().waitForDone();
}

} // namespace oryn::OffThreadRelease
