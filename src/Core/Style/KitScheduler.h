#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <map>

namespace oryn {

/// Delays of the kit widgets (bubble fade, tooltip card, banners, meters, samplers) go
/// through this, so tests drive them with a manual clock instead of waiting.
class KitScheduler {
public:
    using Token = quint64;
    virtual ~KitScheduler() = default;

    /// Runs `fn` once on the GUI thread after `seconds`, unless cancelled first or
    /// `context` has been destroyed by then. Returns a token for `cancel`.
    virtual Token after(double seconds, QObject* context, std::function<void()> fn) = 0;
    /// Cancels a pending call; unknown or finished tokens are ignored.
    virtual void cancel(Token token) = 0;

    /// The real clock (QTimer on the event loop).
    static KitScheduler& system();
};

/// A scheduler whose clock moves only when told to. For tests and offscreen renders.
class ManualKitScheduler final : public KitScheduler {
public:
    Token after(double seconds, QObject* context, std::function<void()> fn) override;
    void cancel(Token token) override;

    /// Moves the clock forward, running every call that falls due, in time order
    /// (including calls scheduled by those calls within the window).
    void advance(double seconds);
    double now() const { return m_now; }
    int pendingCount() const { return static_cast<int>(m_pending.size()); }

private:
    struct Entry {
        double due = 0;
        QPointer<QObject> context;
        bool hadContext = false;
        std::function<void()> fn;
    };
    double m_now = 0;
    Token m_next = 1;
    std::map<Token, Entry> m_pending;
};

} // namespace oryn
