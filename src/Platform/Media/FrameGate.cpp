/*
 * Hands out a limited number of permits in arrival order. A caller that cannot be served at once
 * queues a numbered ticket and sleeps until that ticket is at the front and a permit is free. One
 * mutex guards the count and the queue.
 */
#include "Platform/Media/FrameGate.h"

#include <algorithm>
#include <chrono>

namespace oryn {

namespace {
// How often a waiter looks at its cancel flag.
constexpr std::chrono::milliseconds kCancelPoll{50};
} // namespace

FrameGate::FrameGate(int permits)
    : m_available(std::max(permits, 1))
{
}

FrameGate& FrameGate::shared()
{
    static FrameGate gate(2);
    return gate;
}

bool FrameGate::acquire(const std::atomic<bool>* cancel)
{
    std::unique_lock lock(m_mutex);
    // A newcomer queues behind existing waiters even when a permit is free, so it cannot overtake
    // them.
    if (m_available > 0 && m_waiters.empty()) {
        --m_available;
        return true;
    }
    const unsigned long long ticket = m_nextTicket++;
    m_waiters.push_back(ticket);
    while (!(m_available > 0 && m_waiters.front() == ticket)) {
        if (cancel && cancel->load(std::memory_order_relaxed)) {
            m_waiters.erase(std::find(m_waiters.begin(), m_waiters.end(), ticket));
            // The next waiter may be first now.
            m_changed.notify_all();
            return false;
        }
        if (cancel)
            m_changed.wait_for(lock, kCancelPoll);
        else
            m_changed.wait(lock);
    }
    m_waiters.pop_front();
    --m_available;
    m_changed.notify_all();
    return true;
}

void FrameGate::release()
{
    {
        std::lock_guard lock(m_mutex);
        ++m_available;
    }
    // Wakes every waiter, because only the front ticket may go on and a single wake-up could reach
    // another.
    m_changed.notify_all();
}

int FrameGate::available() const
{
    std::lock_guard lock(m_mutex);
    return m_available;
}

int FrameGate::waiting() const
{
    std::lock_guard lock(m_mutex);
    return int(m_waiters.size());
}

} // namespace oryn
