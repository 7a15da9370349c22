#pragma once

#include <QtGlobal>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace oryn {

/// One budget of memory shared by the backward windows of many frame generators
/// (see `VideoFrameGenerator::setBackwardWindow`): a timeline of reversed clips, or
/// an export of a long programme, keeps no more than this many bytes of decoded
/// pictures for stepping back, however many files it reads. When a window needs
/// room, the windows used least recently are given back whole first; only when no
/// other window holds anything does the window itself lose its earliest pictures.
///
/// Thread-safe: generators on different threads share one budget. No lock is held
/// while a generator decodes; a window's pictures are only added and given back
/// under the budget's lock.
class BackwardWindowBudget {
public:
    /// What the process shares unless a generator is given another budget.
    static constexpr qint64 kDefaultBytes = qint64(512) * 1024 * 1024;

    /// The budget every generator uses by default.
    static std::shared_ptr<BackwardWindowBudget> shared();

    explicit BackwardWindowBudget(qint64 bytes);
    BackwardWindowBudget(const BackwardWindowBudget&) = delete;
    BackwardWindowBudget& operator=(const BackwardWindowBudget&) = delete;

    qint64 bytes() const { return m_bytes; }
    /// The bytes every window holds together now.
    qint64 heldBytes() const;
    /// The most they ever held together.
    qint64 mostHeldBytes() const;

    /// One generator's window, as the budget sees it. Its owner keeps its pictures
    /// and changes them only through `admit` and `giveBack`, which call the hooks
    /// below with the budget's lock held (also from other owners' threads).
    class Window {
    public:
        virtual ~Window() = default;
        /// The bytes this window holds now.
        qint64 heldBytes() const { return m_held.load(std::memory_order_relaxed); }

    protected:
        /// Lets go of every picture.
        virtual void dropAll() = 0;
        /// Lets go of the earliest picture; returns its bytes (0: none was held).
        virtual qint64 dropEarliest() = 0;

    private:
        friend class BackwardWindowBudget;
        std::atomic<qint64> m_held{0};
        quint64 m_lastUse = 0;
        bool m_joined = false;
    };

    /// Makes room for a picture of `bytes` in `window` and, if it fits, keeps it
    /// there by calling `keep` (under the lock). First the window's own earliest
    /// pictures go until it holds at most `ownCap` with the new one (the new one is
    /// kept even when it alone is larger), then the least recently used other windows
    /// are given back whole, then more of the window's own earliest pictures. False
    /// (and `keep` not called) when the picture is larger than the whole budget.
    bool admit(Window& window, qint64 bytes, qint64 ownCap, const std::function<void()>& keep);
    /// Gives back everything `window` holds.
    void giveBack(Window& window);
    /// Marks `window` as just used: it is the last to be given back for another.
    void touch(Window& window);
    /// Gives back everything `window` holds and forgets it; call before destroying it.
    void leave(Window& window);

private:
    void dropAllLocked(Window& window);
    void joinLocked(Window& window);

    const qint64 m_bytes;
    mutable std::mutex m_lock;
    std::vector<Window*> m_windows;
    qint64 m_held = 0;
    qint64 m_mostHeld = 0;
    quint64 m_clock = 0;
};

} // namespace oryn
