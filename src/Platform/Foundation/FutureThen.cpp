#include "Platform/Foundation/FutureThen.h"

#include <QCoreApplication>

namespace oryn::FutureThen {

namespace {

QThread* continuationThread = nullptr;

void stopContinuationThread()
{
    // Continuations still waiting are dropped with their watchers' thread: their
    // futures end cancelled.
    if (!continuationThread)
        return;
    continuationThread->quit();
    continuationThread->wait();
}

} // namespace

QObject* continuationContext()
{
    static QObject* const context = [] {
        continuationThread = new QThread;
        continuationThread->setObjectName(QStringLiteral("oryn-continuations"));
        auto* object = new QObject;
        object->moveToThread(continuationThread);
        continuationThread->start();
        qAddPostRoutine(stopContinuationThread);
        return object;
    }();
    return context;
}

void settleContinuations()
{
    // Events are handled in the order they were posted: once this call has run
    // there, every watcher event posted before it has been handled.
    QObject* context = continuationContext();
    if (QThread::currentThread() == context->thread())
        return;
    QMetaObject::invokeMethod(
        context, [] {}, Qt::BlockingQueuedConnection);
}

} // namespace oryn::FutureThen
