#pragma once

#include "Core/Models/Export/RenderJobKind.h"
#include "Core/Models/Export/RenderJobState.h"
#include "Platform/Foundation/JobSlot.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QTimer;

namespace oryn {

class RenderQueue;
struct RenderQueueJob;

/// One row of the render status list: a job of the render queue as the panel
/// shows it.
struct RenderStatusJob {
    QString id;
    QString name;
    RenderJobKind kind = RenderJobKind::export_;
    RenderJobState state = RenderJobState::queued;
    double progress = 0;
    QString error;
    /// "12.3 MB" once the finished file was measured.
    QString outputSize;
    /// Whole seconds left at the job's measured pace, while it runs.
    std::optional<qint64> secondsRemaining;

    bool operator==(const RenderStatusJob&) const = default;
};

/// The render status panel's model: the render queue's jobs, the machine's
/// processor count, how many cores the running jobs keep busy and how much the
/// render caches take on disk.
///
/// - Cores in use: the process's CPU time over the last second while a job runs
///   (the encoders run in this process), in whole cores; 0 while none runs.
/// - Disk: the cache folders under the application-support folder, summed once on
///   a pool thread when the model is made (hidden entries and links not counted).
/// - "BG Render" is whether the queue runs its jobs: off pauses it (running jobs
///   finish, no more start).
///
/// Main thread only.
class RenderStatusStore : public QObject {
    Q_OBJECT
public:
    /// The process's CPU time and the wall clock, in nanoseconds.
    struct Clocks {
        std::function<qint64()> cpuNs;
        std::function<qint64()> wallNs;
        /// Milliseconds since 1970, the clock the queue stamps its jobs with.
        std::function<qint64()> nowMs;
    };

    /// Observes `queue` (its export worker installed, so a retried export runs)
    /// and measures `cacheFolders` (the application's caches by default).
    RenderStatusStore(RenderQueue& queue, std::optional<QStringList> cacheFolders = {}, Clocks clocks = {},
                      QObject* parent = nullptr);
    ~RenderStatusStore() override;

    const QList<RenderStatusJob>& jobs() const { return m_jobs; }
    int totalCores() const { return m_totalCores; }
    int activeCores() const { return m_activeCores; }
    double diskUsedGB() const { return m_diskUsedGB; }
    bool diskMeasured() const { return m_diskMeasured; }
    bool renderInBackground() const;
    /// Queued and running jobs.
    int activeCount() const;
    int completedCount() const;

    void cancelJob(const QString& id);
    void retryJob(const QString& id);
    /// Removes complete, cancelled and skipped jobs.
    void clearCompleted();
    void setRenderInBackground(bool on);

    /// Measures the cores in use since the previous sample (every second on a timer).
    void sampleCores();

    /// The cache folders the figure sums: render files, proxies, background renders.
    static QStringList defaultCacheFolders();
    /// Bytes of the files under `folders`, hidden entries and links passed over.
    static qint64 measureBytes(const QStringList& folders);
    /// Whole seconds left for a running job at the pace of its run so far; none
    /// before 1 % is done.
    static std::optional<qint64> secondsRemaining(const RenderQueueJob& job, qint64 nowMs);
    static QString kindText(RenderJobKind kind);
    /// The status badge: "Queued", "Rendering", "Paused", "Complete", "Failed"…
    static QString stateText(RenderJobState state);

Q_SIGNALS:
    void changed();

private:
    void rebuild();

    RenderQueue& m_queue;
    Clocks m_clocks;
    QList<RenderStatusJob> m_jobs;
    int m_totalCores = 1;
    int m_activeCores = 0;
    double m_diskUsedGB = 0;
    bool m_diskMeasured = false;
    qint64 m_lastCpuNs = 0;
    qint64 m_lastWallNs = 0;
    QTimer* m_sampler = nullptr;
    /// Measures the render caches' size once.
    JobSlot<qint64> m_diskJob;
};

} // namespace oryn
