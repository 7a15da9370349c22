#pragma once

#include "Platform/Foundation/FutureThen.h"
#include "Platform/Foundation/MainThreadContext.h"

#include <QFuture>
#include <QMetaObject>

#include <type_traits>
#include <utility>

namespace oryn::MainThreadDelivery {

/// Runs `deliver` on the main thread once `future` has a result, always on a later
/// turn of the event loop.
///
/// `future.then(mainThreadContext(), …)` calls its continuation at once, inside
/// then(), when the work has already finished and the caller is on the main
/// thread: the caller has then not finished starting the work (flags not yet
/// set, signals not yet connected). This posts the result instead, whichever
/// thread finishes the work. A cancelled or failed future delivers nothing. The
/// returned future finishes once the result has been posted, so it can be waited
/// for at shutdown like the work itself (from the main thread too). A result
/// posted for work that has finished is on the main thread's queue once
/// `FutureThen::settleContinuations()` returns.
template <class T, class F>
QFuture<void> later(QFuture<T> future, F deliver)
{
    auto post = [deliver = std::move(deliver)](QFuture<T> done) mutable {
        if (done.isCanceled())
            return;
        if constexpr (std::is_void_v<T>) {
            QMetaObject::invokeMethod(mainThreadContext(), std::move(deliver), Qt::QueuedConnection);
        } else {
            QMetaObject::invokeMethod(
                mainThreadContext(),
                [deliver = std::move(deliver), value = done.result()]() mutable { deliver(std::move(value)); },
                Qt::QueuedConnection);
        }
    };
    // Posted from the thread kept for continuations, so waiting for the returned
    // future never needs the main thread's event loop.
    if (future.isFinished())
        return FutureThen::after(std::move(future), std::move(post));
    return FutureThen::on(std::move(future), FutureThen::continuationContext(), std::move(post));
}

} // namespace oryn::MainThreadDelivery
