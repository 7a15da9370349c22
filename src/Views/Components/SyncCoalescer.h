#pragma once

#include <QObject>

#include <chrono>
#include <functional>

namespace oryn {

/// Runs a view's sync() at most once per event-loop turn, however many changes its
/// store announces in that turn. A view builds its children once, then connects its
/// store's changed() to request(); the sync pushes state into the controls.
///
/// The syncs of all views asked for in one turn run together on the next, in the
/// order asked; should they take longer than about an eighth of a frame, the rest
/// run on a later turn, after the timers and input that became due meanwhile, so a
/// window of many views stays responsive. A sync set to wait for the others runs
/// on a turn of its own once theirs have run (setWaitsForOthers()).
class SyncCoalescer : public QObject {
    Q_OBJECT
public:
    SyncCoalescer(QObject* owner, std::function<void()> sync);

    /// Asks for a sync on the next turn; repeated requests in one turn run it once.
    void request();
    /// Runs a pending sync now (tests, or a view that must be current before painting).
    void flush();
    bool isPending() const { return m_pending; }
    /// Runs every view's waiting sync now, and the syncs those ask for in turn: for a
    /// snapshot or a test that needs the whole window current.
    static void flushAll();
    int runCount() const { return m_runs; }

    /// The syncs waiting now run two turns later than they would, after the painting
    /// this turn asked for; those asked for from now on run as usual. For a change
    /// that leaves much to draw (a project arriving), so that drawing it and the
    /// syncs it asked for do not add up in one turn.
    static void deferWaiting();

    /// How long one turn's syncs may run before the rest wait for a later turn. A test
    /// that counts turns sets it out of reach, so that a busy machine, not the code,
    /// never decides on which turn a sync runs; one that tests the splitting sets it
    /// back (kDefaultTurnBudget).
    static constexpr std::chrono::nanoseconds kDefaultTurnBudget{2'000'000};
    static void setTurnBudget(std::chrono::nanoseconds budget);
    static std::chrono::nanoseconds turnBudget();

    /// Makes this sync wait for every other view's: once asked for, it runs when the
    /// syncs asked for before it, and those they ask for in turn, have all run and a
    /// turn has passed with none waiting (so what they drew is drawn), or after a few
    /// turns at most should other views keep asking. For a change that uncovers the
    /// views (an overlay going away): they are drawn before they show, and the
    /// uncovering paint is its turn's only work. flushAll() runs it after the others.
    void setWaitsForOthers(bool waits) { m_waitsForOthers = waits; }
    bool waitsForOthers() const { return m_waitsForOthers; }

    /// Convenience: requests a sync whenever `store` emits `signal`.
    template <class Store, class Signal>
    void observe(Store* store, Signal signal)
    {
        connect(store, signal, this, &SyncCoalescer::request);
    }

private:
    std::function<void()> m_sync;
    bool m_pending = false;
    bool m_waitsForOthers = false;
    int m_runs = 0;
};

/// A two-way reference to a value owned by the caller (usually a store field).
template <class T>
struct Binding {
    std::function<T()> get;
    std::function<void(const T&)> set;

    /// A binding to a plain variable that outlives the widget (tests, galleries).
    static Binding<T> to(T& variable)
    {
        return {[&variable] { return variable; }, [&variable](const T& v) { variable = v; }};
    }
};

} // namespace oryn
