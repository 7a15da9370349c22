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

} // namespace oryn::FutureThen
