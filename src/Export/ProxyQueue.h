#pragma once

#include "Core/Models/Media/MediaAsset.h"
#include "Core/Models/Workspace/AppPerformanceMode.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

namespace oryn {

class ProxyGenerator;
class Scheduler;

/// Runs proxy requests through the generator a few at a time instead of all at
/// once: at most `limit()` transcodes run together (two; four in high
/// performance mode), the rest wait in the order asked. Each request can be
/// cancelled, waiting or running, and `cancelAll` (the project closes) stops
/// every one. Progress reaches the main thread at most four times a second per
/// asset, the last value always included.
///
/// Main thread only; the generator and the scheduler must outlive the queue.
class ProxyQueue : public QObject {
    Q_OBJECT
public:
    ProxyQueue(ProxyGenerator& generator, Scheduler& clock, QObject* parent = nullptr);
    ~ProxyQueue() override;

    static int limitFor(AppPerformanceMode mode);
    int limit() const { return m_limit; }
    void setLimit(int limit);

    /// Queues a proxy of `asset`; false when one is queued or running for its id.
    bool enqueue(const MediaAsset& asset);
    void cancel(const QString& assetID);
    void cancelAll();

    bool contains(const QString& assetID) const;
    bool isRunning(const QString& assetID) const { return m_running.contains(assetID); }
    int runningCount() const { return int(m_running.size()); }
    QList<QString> waiting() const;

Q_SIGNALS:
    void progress(const QString& assetID, double fraction);
    /// The request ended: the proxy's path, or none (failed or cancelled).
    void finished(const QString& assetID, const std::optional<QString>& path);

private:
    struct Running;
    void startNext();
    void report(const QString& assetID, quint64 ticket, double fraction);
    void flushProgress(const QString& assetID);
    void end(const QString& assetID, quint64 ticket, const std::optional<QString>& path);

    ProxyGenerator& m_generator;
    Scheduler& m_clock;
    int m_limit = 2;
    quint64 m_nextTicket = 1;
    QList<MediaAsset> m_waiting;
    QHash<QString, std::shared_ptr<Running>> m_running;
};

} // namespace oryn
