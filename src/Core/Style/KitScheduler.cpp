/*
 * Implements delayed calls twice: on the event loop with one single-shot QTimer per call, and on a
 * hand-moved clock with a map of pending calls. Both number their tokens from 1 and drop a call
 * from their table before running it, so a callback may schedule or cancel others.
 */
#include "Core/Style/KitScheduler.h"

#include <QHash>
#include <QTimer>

#include <cmath>

namespace oryn {

namespace {

class SystemKitScheduler final : public KitScheduler {
public:
    Token after(double seconds, QObject* context, std::function<void()> fn) override
    {
        const Token token = m_next++;
        auto* timer = new QTimer(&m_owner);
        timer->setSingleShot(true);
        timer->setTimerType(Qt::PreciseTimer);
        // Zero, negative and non-finite delays become 0 ms, which still waits for the event loop
        // instead of running inside after(). The cap keeps the cast within int: 1e7 seconds would
        // be 1e10 ms and becomes 2e9.
        const int ms = std::isfinite(seconds) && seconds > 0 ? static_cast<int>(std::min(seconds * 1000.0, 2.0e9)) : 0;
        QPointer<QObject> guard(context);
        // A null guard alone can't tell a destroyed context from one that was never given; only
        // the former suppresses the call.
        const bool hadContext = context != nullptr;
        QObject::connect(timer, &QTimer::timeout, &m_owner, [this, token, timer, guard, hadContext, fn = std::move(fn)] {
            m_timers.remove(token);
            // The timer is still emitting and its connection holds this lambda, so it must not be
            // deleted directly here.
            timer->deleteLater();
            if (hadContext && !guard)
                return;
            fn();
        });
        m_timers.insert(token, timer);
        timer->start(ms);
        return token;
    }

    void cancel(Token token) override
    {
        // take() gives null for a token that is unknown or has already fired.
        if (QTimer* t = m_timers.take(token)) {
            t->stop();
            t->deleteLater();
        }
    }

private:
    QObject m_owner;
    Token m_next = 1;
    QHash<Token, QTimer*> m_timers;
};

} // namespace

KitScheduler& KitScheduler::system()
{
    static SystemKitScheduler instance;
    return instance;
}

KitScheduler::Token ManualKitScheduler::after(double seconds, QObject* context, std::function<void()> fn)
{
    const Token token = m_next++;
    // A negative delay counts as due now, but even then the call waits for the next advance().
    m_pending.emplace(token, Entry{m_now + std::max(0.0, seconds), QPointer<QObject>(context), context != nullptr,
                                   std::move(fn)});
    return token;
}

void ManualKitScheduler::cancel(Token token) { m_pending.erase(token); }

void ManualKitScheduler::advance(double seconds)
{
    const double target = m_now + seconds;
    // Small tolerance so that ten steps of 0.08 s reach a call due at 0.8 s.
    constexpr double kEpsilon = 1e-9;
    for (;;) {
        auto next = m_pending.end();
        // The search restarts after each call, so calls added by a callback are seen. The strict
        // comparison lets the lower token win a tie, which keeps scheduling order.
        for (auto it = m_pending.begin(); it != m_pending.end(); ++it)
            if (it->second.due <= target + kEpsilon && (next == m_pending.end() || it->second.due < next->second.due))
                next = it;
        if (next == m_pending.end())
            break;
        Entry e = std::move(next->second);
        m_pending.erase(next);
        // The clock stands at the due time while the callback runs: a call due at 1.0 that
        // schedules another after 0.5 gets it at 1.5, not at 0.5 past the target.
        m_now = std::max(m_now, e.due);
        if (e.hadContext && !e.context)
            continue;
        e.fn();
    }
    m_now = target;
}

} // namespace oryn
