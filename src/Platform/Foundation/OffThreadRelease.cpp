#include "Platform/Foundation/OffThreadRelease.h"

#include "Platform/Foundation/HeapTrim.h"
#include "Platform/Foundation/JobRegistry.h"

#include <QCoreApplication>
#include <QString>

namespace oryn::OffThreadRelease {

namespace {

JobRegistry& queue()
{
    static JobRegistry& jobs = JobRegistry::serial(QStringLiteral("oryn.release"));
    return jobs;
}

} // namespace

void destroyThere(std::function<void()> piece)
{
    // Past the application's end the pools are going or gone: the caller frees.
    if (!QCoreApplication::instance() || QCoreApplication::closingDown()) {
        piece();
        return;
    }
    // The piece runs (dropping its last hold) on the queue, even when the
    // application's shutdown has cancelled the job.
    // What is let go here is large by definition: its pages go back to the system.
    queue().start([piece = std::move(piece)](JobContext&) {
        piece();
        HeapTrim::soon();
    });
}

void waitForReleased()
{
    queue().waitForIdle();
}

} // namespace oryn::OffThreadRelease
