#include "Views/Components/SyncCoalescer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QList>
#include <QMetaObject>
#include <QPointer>

namespace oryn {
namespace {

// The syncs asked for in one turn run together on the next, in the order they were
// asked for; when a turn's syncs have taken this long, the rest wait for the turn
// after, so a window full of views never holds the event loop for more than about
// a frame (input and painting get their turn in between).
constexpr qint64 kTurnBudgetNs = 8'000'000;

struct SyncQueue {
    QList<QPointer<SyncCoalescer>> waiting;
    bool posted = false;
};

SyncQueue& syncQueue()
{
    static SyncQueue queue;
    return queue;
}

void runWaiting();

void postRun()
{
    SyncQueue& queue = syncQueue();
    if (queue.posted)
        return;
    queue.posted = true;
    QMetaObject::invokeMethod(QCoreApplication::instance(), &runWaiting, Qt::QueuedConnection);
}

void runWaiting()
{
    SyncQueue& queue = syncQueue();
    queue.posted = false;
    // Only what was asked for before this turn: a sync that asks again runs next turn.
    QList<QPointer<SyncCoalescer>> batch = std::exchange(queue.waiting, {});
    QElapsedTimer spent;
    spent.start();
    for (qsizetype i = 0; i < batch.size(); ++i) {
        if (SyncCoalescer* next = batch[i].data())
            next->flush();
        if (i + 1 < batch.size() && spent.nsecsElapsed() > kTurnBudgetNs) {
            queue.waiting = batch.mid(i + 1) + queue.waiting;
            postRun();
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
    syncQueue().waiting.append(this);
    postRun();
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
