#include "Views/Components/SyncCoalescer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QTimer>

namespace oryn {
namespace {

// The syncs asked for in one turn run together on the next, in the order they were
// asked for; when a turn's syncs have taken this long, the rest wait for a later
// turn, so a window full of views never holds the event loop for long: the layout,
// polish and painting the syncs cause run in the same turn, and all of it should
// stay well under a frame. (kDefaultTurnBudget unless a test moved it.)
std::chrono::nanoseconds g_turnBudget = SyncCoalescer::kDefaultTurnBudget;

// A sync that waits for the others runs once this many turns in a row found none
// of them waiting (the first such turn may still draw what the last of them
// changed), and at the latest after kMostTurnsWaited turns.
constexpr int kQuietTurns = 2;
constexpr int kMostTurnsWaited = 12;

struct SyncQueue {
    QList<QPointer<SyncCoalescer>> waiting;
    bool posted = false;
    /// A batch used up its turn: the rest, and all asked for since, wait for `resume`.
    bool resuming = false;
    QPointer<QTimer> resume;
    /// The syncs deferWaiting() put aside, back among the waiting once `deferral`
    /// has fired `deferTurns` times.
    QList<QPointer<SyncCoalescer>> deferred;
    QPointer<QTimer> deferral;
    int deferTurns = 0;
    /// The syncs that wait for the others, checked once a turn by `settle`.
    QList<QPointer<SyncCoalescer>> last;
    QPointer<QTimer> settle;
    int quietTurns = 0;
    int turnsWaited = 0;
};

SyncQueue& syncQueue()
{
    static SyncQueue queue;
    return queue;
}

void runWaiting();

void runPosted()
{
    SyncQueue& queue = syncQueue();
    queue.posted = false;
    if (!queue.resuming)
        runWaiting();
}

void runResumed()
{
    syncQueue().resuming = false;
    runWaiting();
}

void postRun()
{
    SyncQueue& queue = syncQueue();
    if (queue.posted || queue.resuming)
        return;
    queue.posted = true;
    QMetaObject::invokeMethod(QCoreApplication::instance(), &runPosted, Qt::QueuedConnection);
}

// The zero single-shot timer kept in `slot`, made on first use to call `f`: it
// fires on the event loop's next turn, after the input and timers due.
QTimer* nextTurn(QPointer<QTimer>& slot, void (*f)())
{
    if (!slot) {
        slot = new QTimer(QCoreApplication::instance());
        slot->setSingleShot(true);
        slot->setInterval(0);
        QObject::connect(slot, &QTimer::timeout, f);
    }
    return slot;
}

// The rest of a batch that used up its turn's budget. It waits on a zero timer,
// not a posted call: the event loop handles the calls posted during one batch of
// posted events in the very next batch, before its timers and window-system
// events, so a posted continuation would hold input and timers as long as running
// on.
void resumeLater()
{
    SyncQueue& queue = syncQueue();
    queue.resuming = true;
    nextTurn(queue.resume, &runResumed)->start();
}

bool othersWaiting()
{
    const SyncQueue& queue = syncQueue();
    return !queue.waiting.isEmpty() || !queue.deferred.isEmpty() || queue.posted || queue.resuming;
}

void takeBackDeferred()
{
    SyncQueue& queue = syncQueue();
    queue.waiting = std::exchange(queue.deferred, {}) + queue.waiting;
}

void deferralTurn()
{
    SyncQueue& queue = syncQueue();
    if (--queue.deferTurns > 0) {
        queue.deferral->start();
        return;
    }
    takeBackDeferred();
    if (!queue.resuming && !queue.waiting.isEmpty())
        runWaiting();
}

void runLast()
{
    SyncQueue& queue = syncQueue();
    queue.quietTurns = 0;
    queue.turnsWaited = 0;
    const QList<QPointer<SyncCoalescer>> batch = std::exchange(queue.last, {});
    for (const QPointer<SyncCoalescer>& next : batch)
        if (next)
            next->flush();
}

void settleTurn()
{
    SyncQueue& queue = syncQueue();
    if (queue.last.isEmpty())
        return;
    ++queue.turnsWaited;
    queue.quietTurns = othersWaiting() ? 0 : queue.quietTurns + 1;
    if (queue.quietTurns >= kQuietTurns || queue.turnsWaited >= kMostTurnsWaited) {
        runLast();
        return;
    }
    queue.settle->start();
}

void settleLater()
{
    QTimer* settle = nextTurn(syncQueue().settle, &settleTurn);
    if (!settle->isActive())
        settle->start();
}

void runWaiting()
{
    SyncQueue& queue = syncQueue();
    // Only what was asked for before this turn: a sync that asks again runs next turn.
    QList<QPointer<SyncCoalescer>> batch = std::exchange(queue.waiting, {});
    QElapsedTimer spent;
    spent.start();
    for (qsizetype i = 0; i < batch.size(); ++i) {
        if (SyncCoalescer* next = batch[i].data())
            next->flush();
        if (i + 1 < batch.size() && spent.nsecsElapsed() > g_turnBudget.count()) {
            queue.waiting = batch.mid(i + 1) + queue.waiting;
            resumeLater();
            return;
        }
    }
    if (!queue.waiting.isEmpty())
        postRun();
}

} // namespace

SyncCoalescer::SyncCoalescer(QObject* owner, std::function<void()> sync)
    : QObject(owner)
    , m_sync(std::move(sync))
{
}

void SyncCoalescer::request()
{
    if (m_pending)
        return;
    m_pending = true;
    if (!QCoreApplication::instance()) {
        flush();
        return;
    }
    if (m_waitsForOthers) {
        syncQueue().last.append(this);
        settleLater();
        return;
    }
    syncQueue().waiting.append(this);
    postRun();
}

void SyncCoalescer::deferWaiting()
{
    SyncQueue& queue = syncQueue();
    if (!QCoreApplication::instance() || queue.waiting.isEmpty())
        return;
    queue.deferred += std::exchange(queue.waiting, {});
    // A zero timer started now fires in this very turn, and on the next it would
    // still share the turn with the paint asked for now (posted events come first in
    // a turn, then the timers due): the deferred syncs let both turns pass and run
    // at its third firing.
    queue.deferTurns = 3;
    nextTurn(queue.deferral, &deferralTurn)->start();
}

void SyncCoalescer::setTurnBudget(std::chrono::nanoseconds budget)
{
    g_turnBudget = budget;
}

std::chrono::nanoseconds SyncCoalescer::turnBudget()
{
    return g_turnBudget;
}

void SyncCoalescer::flushAll()
{
    SyncQueue& queue = syncQueue();
    takeBackDeferred();
    // Bounded, so that views that keep asking each other cannot hang the caller.
    for (int round = 0; round < 100 && !(queue.waiting.isEmpty() && queue.last.isEmpty()); ++round) {
        if (queue.waiting.isEmpty()) {
            runLast();
            continue;
        }
        const QList<QPointer<SyncCoalescer>> batch = std::exchange(queue.waiting, {});
        for (const QPointer<SyncCoalescer>& next : batch)
            if (next)
                next->flush();
    }
}

void SyncCoalescer::flush()
{
    if (!m_pending)
        return;
    m_pending = false;
    ++m_runs;
    if (m_sync)
        m_sync();
}

} // namespace oryn
