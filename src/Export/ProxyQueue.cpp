/*
 * Feeds proxy requests to the generator in the order asked, never starting one while m_limit are
 * running. startNext() moves an asset from m_waiting to m_running, and the generator's callbacks
 * are posted to the main thread, where report() thins out the progress and end() frees the place
 * and starts the next. Each callback carries the asset id and a ticket, so one left over from an
 * ended request cannot touch a newer request for the same asset.
 */
#include "Export/ProxyQueue.h"

#include "Export/ProxyGenerator.h"
#include "Platform/Foundation/FutureThen.h"
#include "Platform/Foundation/MainThreadContext.h"
#include "Platform/Foundation/Scheduler.h"

#include <QPointer>

namespace oryn {
namespace {

constexpr qint64 kProgressIntervalMs = 250;

} // namespace

// State of one running request. A lastReport of -1 means nothing has been emitted yet, pending
// holds the newest fraction held back, and a flush of 0 means no delayed emission is scheduled.
struct ProxyQueue::Running {
    quint64 ticket = 0;
    Job<std::optional<QString>> job;
    qint64 lastReport = -1;
    std::optional<double> pending;
    Scheduler::TaskId flush = 0;
};

ProxyQueue::ProxyQueue(ProxyGenerator& generator, Scheduler& clock, QObject* parent)
    : QObject(parent)
    , m_generator(generator)
    , m_clock(clock)
{
}

// Cancels the jobs without waiting for them and emits no finished(). Callbacks that arrive later
// find their QPointer null and do nothing.
ProxyQueue::~ProxyQueue()
{
    m_waiting.clear();
    for (const auto& running : std::as_const(m_running)) {
        running->job.cancel();
        if (running->flush)
            m_clock.cancel(running->flush);
    }
}

int ProxyQueue::limitFor(AppPerformanceMode mode)
{
    return mode == AppPerformanceMode::highPerformance ? 4 : 2;
}

// Raising the limit starts waiting requests at once; lowering it stops none. With four running and
// a new limit of 2, the next one starts only after three have ended.
void ProxyQueue::setLimit(int limit)
{
    m_limit = std::max(1, limit);
    startNext();
}

bool ProxyQueue::contains(const QString& assetID) const
{
    return m_running.contains(assetID)
        || std::any_of(m_waiting.cbegin(), m_waiting.cend(), [&](const MediaAsset& a) { return a.id == assetID; });
}

QList<QString> ProxyQueue::waiting() const
{
    QList<QString> ids;
    for (const MediaAsset& asset : m_waiting)
        ids.append(asset.id);
    return ids;
}

bool ProxyQueue::enqueue(const MediaAsset& asset)
{
    if (asset.id.isEmpty() || contains(asset.id))
        return false;
    m_waiting.append(asset);
    startNext();
    return true;
}

void ProxyQueue::startNext()
{
    while (m_running.size() < m_limit && !m_waiting.isEmpty()) {
        const MediaAsset asset = m_waiting.takeFirst();
        auto running = std::make_shared<Running>();
        running->ticket = m_nextTicket++;
        // Registered before the generator is called, so that the callbacks find the entry by id
        // and ticket.
        m_running.insert(asset.id, running);
        QPointer<ProxyQueue> self(this);
        const QString id = asset.id;
        const quint64 ticket = running->ticket;
        running->job = m_generator.generate(asset, [self, id, ticket](double fraction) {
            // The generator reports from the job's thread, while m_running and the signals belong
            // to the main thread, so each fraction is posted there.
            QMetaObject::invokeMethod(
                mainThreadContext(),
                [self, id, ticket, fraction] {
                    if (self)
                        self->report(id, ticket, fraction);
                },
                Qt::QueuedConnection);
        });
        FutureThen::onLater(running->job.future(), mainThreadContext(),
                            [self, id, ticket](const std::optional<QString>& path) {
                                if (self)
                                    self->end(id, ticket, path);
                            });
    }
}

void ProxyQueue::report(const QString& assetID, quint64 ticket, double fraction)
{
    const auto it = m_running.constFind(assetID);
    if (it == m_running.cend() || (*it)->ticket != ticket)
        return; // a late report of a request that has ended
    Running& running = **it;
    const qint64 now = m_clock.now();
    // With reports at 0, 100 and 200 ms, the first is emitted at once, the second is held and a
    // flush scheduled 150 ms ahead, the third replaces the held value, and the flush emits it at
    // 250 ms.
    if (running.lastReport < 0 || now - running.lastReport >= kProgressIntervalMs) {
        running.lastReport = now;
        running.pending.reset();
        Q_EMIT progress(assetID, fraction);
        return;
    }
    running.pending = fraction;
    if (!running.flush) {
        running.flush =
            m_clock.schedule(running.lastReport + kProgressIntervalMs - now, [self = QPointer(this), assetID] {
                if (self)
                    self->flushProgress(assetID);
            });
    }
}

void ProxyQueue::flushProgress(const QString& assetID)
{
    const auto it = m_running.constFind(assetID);
    if (it == m_running.cend())
        return;
    Running& running = **it;
    // Cleared even when nothing is pending; otherwise report() would take a flush as still
    // scheduled and never schedule another.
    running.flush = 0;
    if (!running.pending)
        return;
    const double fraction = *running.pending;
    running.pending.reset();
    running.lastReport = m_clock.now();
    Q_EMIT progress(assetID, fraction);
}

void ProxyQueue::end(const QString& assetID, quint64 ticket, const std::optional<QString>& path)
{
    const auto it = m_running.constFind(assetID);
    if (it == m_running.cend() || (*it)->ticket != ticket)
        return;
    // flushProgress() looks up the asset by id without a ticket, so a flush left scheduled could
    // act on the next request for the same asset.
    if ((*it)->flush)
        m_clock.cancel((*it)->flush);
    // Removed before the signal, so a slot may enqueue the same asset again.
    m_running.remove(assetID);
    Q_EMIT finished(assetID, path);
    startNext();
}

// A waiting request finishes here at once. A running one keeps its place until its job has really
// ended and end() is called.
void ProxyQueue::cancel(const QString& assetID)
{
    const auto waiting = m_waiting.removeIf([&](const MediaAsset& a) { return a.id == assetID; });
    if (waiting > 0) {
        Q_EMIT finished(assetID, std::nullopt);
        return;
    }
    // A running request stops at the exporter's next check and ends as usual.
    if (const auto it = m_running.constFind(assetID); it != m_running.cend())
        (*it)->job.cancel();
}

void ProxyQueue::cancelAll()
{
    // The list is emptied before any signal goes out, so slots no longer see these requests as
    // waiting and the loop runs over a list they cannot change.
    const QList<MediaAsset> waiting = std::exchange(m_waiting, {});
    for (const MediaAsset& asset : waiting)
        Q_EMIT finished(asset.id, std::nullopt);
    for (const auto& running : std::as_const(m_running))
        running->job.cancel();
}

} // namespace oryn
