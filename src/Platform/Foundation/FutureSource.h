#pragma once

#include <QFuture>
#include <QPromise>

#include <utility>

namespace oryn {

/// A future that code finishes by hand, once, with a value: for replies that come
/// through callbacks (a network exchange, a deadline) rather than from a task of a
/// pool. `settle` gives the value the first time and is ignored after; a source
/// dropped unsettled leaves its future cancelled. Main thread or any one thread.
template <class T>
class FutureSource {
public:
    FutureSource() { m_promise.start(); }
    ~FutureSource()
    {
        if (!m_done) {
            m_promise.future().cancel();
            m_promise.finish();
        }
    }
    FutureSource(const FutureSource&) = delete;
    FutureSource& operator=(const FutureSource&) = delete;

    QFuture<T> future() { return m_promise.future(); }
    bool isSettled() const { return m_done; }

    /// Finishes the future with `value`; false when it was finished already.
    bool settle(T value)
    {
        if (m_done)
            return false;
        m_done = true;
        m_promise.addResult(std::move(value));
        m_promise.finish();
        return true;
    }

private:
    QPromise<T> m_promise;
    bool m_done = false;
};

} // namespace oryn
