#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>

namespace oryn {

/// Bounds how many still frames are being extracted at once across every analysis
/// of the process: a counting semaphore whose waiters are served in arrival order.
///
/// `shared()` holds two permits. A caller takes one right before it asks a decoder
/// for a picture and gives it back as soon as the request has ended, whatever its
/// outcome, so a holder is always a running thread that is decoding: waiting for a
/// permit never waits for work queued behind the waiter on its own pool.
///
/// Thread-safe.
class FrameGate {
public:
    explicit FrameGate(int permits = 2);
    FrameGate(const FrameGate&) = delete;
    FrameGate& operator=(const FrameGate&) = delete;

    /// The process-wide gate of frame extraction (two permits).
    static FrameGate& shared();

    /// Waits until a permit is free and this caller is the oldest waiter, then takes
    /// it. Returns false, holding nothing, when `cancel` is set while it waits (it is
    /// looked at a few times a second).
    bool acquire(const std::atomic<bool>* cancel = nullptr);
    /// Gives a permit back; the oldest waiter gets it.
    void release();

    int available() const;
    /// Callers waiting for a permit.
    int waiting() const;

    /// A permit held for one scope.
    class Permit {
    public:
        Permit(FrameGate& gate, const std::atomic<bool>* cancel = nullptr)
            : m_gate(gate)
            , m_held(gate.acquire(cancel))
        {
        }
        ~Permit()
        {
            if (m_held)
                m_gate.release();
        }
        Permit(const Permit&) = delete;
        Permit& operator=(const Permit&) = delete;
        /// False when the wait was cancelled.
        explicit operator bool() const { return m_held; }

    private:
        FrameGate& m_gate;
        bool m_held;
    };

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_available;
    unsigned long long m_nextTicket = 0;
    std::deque<unsigned long long> m_waiters;
};

} // namespace oryn
