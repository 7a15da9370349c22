#pragma once

#include <QCoreApplication>
#include <QFuture>
#include <QFutureWatcher>
#include <QMetaObject>
#include <QObject>
#include <QPromise>
#include <QThread>

#include <exception>
#include <memory>
#include <type_traits>
#include <utility>

/// Continuations that run on a context object's thread once a future has finished.
///
/// `FutureThen::on(future, context, f)` does what `future.then(context, f)` does,
/// without its race: with the Qt of this platform, a continuation attached while
/// the work is finishing on another thread can run with a moved-from promise and
/// crash. The future is watched instead (a `QFutureWatcher` in the context's
/// thread), which Qt keeps consistent with a concurrent finish.
///
/// As with `then`: `f` takes the result (or nothing for `QFuture<void>`, or the
/// finished future itself, when it runs whatever the outcome); the returned future
/// carries what `f` returns; otherwise a cancelled or failed future runs nothing and
/// the returned future is cancelled (carrying the exception, if any); a context destroyed before the work ends
/// runs nothing and leaves the returned future cancelled. A future that has
/// finished already, attached from the context's own thread, runs `f` at once.
///
/// `FutureThen::onLater(future, context, f)` is `on`, except that a future that has
/// finished already runs `f` on a later turn of the context's thread, never inside
/// the call. Use it where `f` announces the end of work the same call started (a
/// store's signal, a caller's callback): work that ends before it is attached would
/// otherwise be announced before the caller has returned, let alone connected.
///
/// `FutureThen::after(future, f)` stands for `future.then(QtFuture::Launch::Sync, f)`:
/// `f` runs at once when the future has finished already; else, called on the main
/// thread, on a later turn of its event loop (so a wait there needs the loop), and
/// called elsewhere, on the one thread kept for such continuations. `f` must be
/// quick and must not wait for other futures. Attach to the returned future only
/// from the thread it was made on, or through these functions.
///
/// `FutureThen::flatten(outer, context)` is `outer.unwrap()` for an outer future that
/// finishes on the context's thread: the inner future is watched from there.
namespace oryn::FutureThen {

/// The object, in a thread of its own with an event loop, that `after` runs on when
/// it is called off the main thread. A continuation there can be waited for anywhere.
QObject* continuationContext();
/// Returns once the continuation thread has run every continuation whose work had
/// finished before the call (for tests that wait for work, then for its results).
void settleContinuations();

namespace detail {

template <class T, class F>
decltype(auto) call(F& f, const QFuture<T>& future)
{
    if constexpr (std::is_invocable_v<F&, QFuture<T>>)
        return f(future);
    else if constexpr (std::is_void_v<T>)
        return f();
    else
        return f(future.result());
}

template <class T, class F>
using ResultOf = std::decay_t<decltype(call(std::declval<F&>(), std::declval<const QFuture<T>&>()))>;

/// Ends `promise` as `future` ended when that was not with a result: with its
/// exception, or cancelled.
template <class T, class R>
void endAsCancelled(QFuture<T> future, QPromise<R>& promise)
{
    try {
        future.waitForFinished(); // rethrows what the work threw
    } catch (...) {
        promise.setException(std::current_exception());
        promise.finish();
        return;
    }
    promise.future().cancel();
    promise.finish();
}

template <class T, class R, class F>
void settle(QFuture<T> future, F& f, QPromise<R>& promise)
{
    if (future.isCanceled() && !std::is_invocable_v<F&, QFuture<T>>) {
        endAsCancelled(future, promise);
        return;
    }
    try {
        if constexpr (std::is_void_v<R>)
            call(f, future);
        else
            promise.addResult(call(f, future));
    } catch (...) {
        promise.setException(std::current_exception());
    }
    promise.finish();
}

} // namespace detail

template <class T, class F>
QFuture<detail::ResultOf<T, F>> on(QFuture<T> future, QObject* context, F f)
{
    using R = detail::ResultOf<T, F>;
    auto promise = std::make_shared<QPromise<R>>();
    QFuture<R> out = promise->future();
    promise->start();
    if (future.isFinished() && QThread::currentThread() == context->thread()) {
        detail::settle(future, f, *promise);
        return out;
    }
    auto* watcher = new QFutureWatcher<T>;
    // Moved before it watches anything, so every event it gets is in that thread.
    if (watcher->thread() != context->thread())
        watcher->moveToThread(context->thread());
    // The watcher goes with the context; the promise it holds is then dropped,
    // which leaves the returned future cancelled.
    QObject::connect(context, &QObject::destroyed, watcher, &QObject::deleteLater);
    auto call = std::make_shared<F>(std::move(f));
    QObject::connect(watcher, &QFutureWatcherBase::finished, context, [watcher, promise, future, call] {
        watcher->deleteLater();
        detail::settle(future, *call, *promise);
    });
    watcher->setFuture(future);
    return out;
}

template <class T, class F>
QFuture<detail::ResultOf<T, F>> onLater(QFuture<T> future, QObject* context, F f)
{
    if (!future.isFinished() || QThread::currentThread() != context->thread())
        return on(std::move(future), context, std::move(f));
    using R = detail::ResultOf<T, F>;
    auto promise = std::make_shared<QPromise<R>>();
    QFuture<R> out = promise->future();
    promise->start();
    // Dropped unrun with the context: the promise then ends cancelled, as with `on`.
    QMetaObject::invokeMethod(
        context,
        [future = std::move(future), promise, call = std::make_shared<F>(std::move(f))] {
            detail::settle(future, *call, *promise);
        },
        Qt::QueuedConnection);
    return out;
}

/// The result, cancellation or exception of `done`, handed on to `promise`.
template <class T>
void forward(QFuture<T> done, QPromise<T>& promise)
{
    if (done.isCanceled()) {
        detail::endAsCancelled(done, promise);
        return;
    }
    if constexpr (!std::is_void_v<T>)
        promise.addResult(done.result());
    promise.finish();
}

template <class T, class F>
QFuture<detail::ResultOf<T, F>> after(QFuture<T> future, F f)
{
    if (future.isFinished()) {
        using R = detail::ResultOf<T, F>;
        QPromise<R> promise;
        QFuture<R> out = promise.future();
        promise.start();
        detail::settle(future, f, promise);
        return out;
    }
    QObject* app = QCoreApplication::instance();
    QObject* context = app && QThread::currentThread() == app->thread() ? app : continuationContext();
    return on(std::move(future), context, std::move(f));
}

template <class T>
QFuture<T> flatten(QFuture<QFuture<T>> outer, QObject* context)
{
    auto promise = std::make_shared<QPromise<T>>();
    QFuture<T> out = promise->future();
    promise->start();
    on(std::move(outer), context, [promise, context](QFuture<QFuture<T>> done) {
        if (done.isCanceled()) {
            detail::endAsCancelled(done, *promise);
            return;
        }
        on(done.result(), context, [promise](QFuture<T> inner) { forward(inner, *promise); });
    });
    return out;
}

} // namespace oryn::FutureThen
