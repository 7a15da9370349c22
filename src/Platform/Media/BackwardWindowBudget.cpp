/*
 * Keeps one total of the bytes held by all joined windows and evicts pictures until a new one
 * fits. A window joins at its first `admit` or `touch` and is listed by raw pointer until `leave`.
 * `m_held` is the sum of the windows' own counts, and both change under `m_lock`.
 */
#include "Platform/Media/BackwardWindowBudget.h"

#include <algorithm>

namespace oryn {

std::shared_ptr<BackwardWindowBudget> BackwardWindowBudget::shared()
{
    static const std::shared_ptr<BackwardWindowBudget> instance = std::make_shared<BackwardWindowBudget>(kDefaultBytes);
    return instance;
}

BackwardWindowBudget::BackwardWindowBudget(qint64 bytes)
    : m_bytes(std::max<qint64>(bytes, 0))
{
}

qint64 BackwardWindowBudget::heldBytes() const
{
    std::lock_guard lock(m_lock);
    return m_held;
}

qint64 BackwardWindowBudget::mostHeldBytes() const
{
    std::lock_guard lock(m_lock);
    return m_mostHeld;
}

// Like `dropAllLocked`, expects the caller to hold `m_lock`. The counter orders uses without
// reading a clock.
void BackwardWindowBudget::joinLocked(Window& window)
{
    if (!window.m_joined) {
        m_windows.push_back(&window);
        window.m_joined = true;
    }
    window.m_lastUse = ++m_clock;
}

void BackwardWindowBudget::dropAllLocked(Window& window)
{
    window.dropAll();
    m_held -= window.m_held.load(std::memory_order_relaxed);
    window.m_held.store(0, std::memory_order_relaxed);
}

bool BackwardWindowBudget::admit(Window& window, qint64 bytes, qint64 ownCap, const std::function<void()>& keep)
{
    std::lock_guard lock(m_lock);
    joinLocked(window);
    // False means nothing could be freed, which ends the calling loop instead of letting it spin.
    const auto dropOwnEarliest = [&] {
        const qint64 freed = window.dropEarliest();
        if (freed <= 0) {
            // The window had nothing left to give: its count was off; start it afresh.
            dropAllLocked(window);
            return false;
        }
        window.m_held.fetch_sub(freed, std::memory_order_relaxed);
        m_held -= freed;
        return true;
    };
    // With a cap of 100, 90 held and 30 coming, pictures go until at most 70 remain.
    while (window.heldBytes() > 0 && window.heldBytes() + bytes > ownCap)
        if (!dropOwnEarliest())
            break;
    // Tested before other windows are touched, so a hopeless picture does not empty them.
    if (bytes > m_bytes)
        return false;
    while (m_held + bytes > m_bytes) {
        Window* oldest = nullptr;
        for (Window* other : m_windows)
            if (other != &window && other->heldBytes() > 0 && (!oldest || other->m_lastUse < oldest->m_lastUse))
                oldest = other;
        if (oldest)
            dropAllLocked(*oldest);
        else if (window.heldBytes() == 0 || !dropOwnEarliest())
            break;
    }
    if (m_held + bytes > m_bytes)
        return false; // only a miscount elsewhere gets here
    // Runs under the non-recursive lock, so `keep` must not call back into the budget.
    keep();
    window.m_held.fetch_add(bytes, std::memory_order_relaxed);
    m_held += bytes;
    m_mostHeld = std::max(m_mostHeld, m_held);
    return true;
}

void BackwardWindowBudget::giveBack(Window& window)
{
    std::lock_guard lock(m_lock);
    if (window.m_joined)
        dropAllLocked(window);
}

void BackwardWindowBudget::touch(Window& window)
{
    std::lock_guard lock(m_lock);
    joinLocked(window);
}

void BackwardWindowBudget::leave(Window& window)
{
    std::lock_guard lock(m_lock);
    if (!window.m_joined)
        return;
    dropAllLocked(window);
    std::erase(m_windows, &window);
    window.m_joined = false;
}

} // namespace oryn
