#pragma once

#include "Core/Models/Export/RenderQueueJob.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <expected>
#include <functional>
#include <memory>

namespace oryn {

class BatteryMonitor;
class JobContext;
class JobRegistry;

/// What one run of a job's worker ends with: nothing on success, else the reason.
using RenderJobOutcome = std::expected<void, QString>;
/// Renders one job on a pool thread. It reads `job` (a copy), reports progress
/// and watches for cancel through `context`, writes its file through a partial
/// file (`PartialFile` with `RenderQueue::kPartialSuffix`) moved into place only
/// when complete, and leaves nothing behind when it fails or is cancelled.
using RenderJobWorker = std::function<RenderJobOutcome(const RenderQueueJob& job, JobContext& context)>;

/// The application's one render queue: exports, optimized media, proxies,
/// thumbnails, render ranges, cache clearing and hand-off renders, with their
/// progress, attempts, errors and history.
///
/// Invariants:
/// - The journal ("RenderQueue.json" in the queue's folder) holds every job and is
///   replaced atomically after every change of state (and every 5 % of progress),
///   on a serial queue of its own, so the GUI thread never waits for the disk.
/// - At construction the journal is read back: queued and paused jobs stay so; a
///   job that was running when the process died is queued again for one more
///   attempt, its partial file removed; finished jobs stay as history, the oldest
///   beyond `kMaxHistory` dropped. A journal that cannot be read is moved aside
///   and the queue starts empty; entries that cannot be read are left out. Either
///   way `loadMessage()` says so.
/// - One process owns the journal (an advisory lock next to it). Another
///   instance sees the jobs read-only: it neither writes nor runs anything.
/// - Nothing runs until `start()`. Then queued jobs run in list order, at most
///   `concurrency()` at a time, on the registry's pool, through the worker of
///   their kind; `pause()` lets running jobs finish and starts no more.
/// - A running job that is paused is held where it is: its worker waits at its
///   next progress report (its partial file kept) and leaves its place to the
///   next job; resumed, it goes on from there once a place is free. A run held
///   when the process ends is gone: the job comes back paused, from the start.
/// - A job completes only when its worker succeeded and its output file exists;
///   its size is then measured on disk.
///
/// Main thread only.
class RenderQueue : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxHistory = 200;
    static constexpr int kMaxConcurrency = 4;
    /// Entries larger than this (encoded) are not read back.
    static constexpr qsizetype kMaxEntryBytes = 8 * 1024 * 1024;
    static constexpr QStringView kPartialSuffix = u"partial";

    /// The queue whose journal lives in `folder`; its jobs run on `registry`.
    /// `nowMs` gives the time in milliseconds since 1970 (the clock by default).
    RenderQueue(QString folder, JobRegistry& registry, std::function<qint64()> nowMs = {}, QObject* parent = nullptr);
    ~RenderQueue() override;

    /// The application's queue, in the application-support folder's
    /// "RenderQueue", running on the application's job registry.
    static RenderQueue& shared();

    QString journalPath() const;
    bool isReadOnly() const { return m_readOnly; }
    /// Why the journal was not read as it stood (kept aside, entries left out,
    /// owned by another instance); empty when it was.
    const QString& loadMessage() const { return m_loadMessage; }

    const QList<RenderQueueJob>& jobs() const { return m_jobs; }
    const RenderQueueJob* job(const QString& id) const;

    void setWorker(RenderJobKind kind, RenderJobWorker worker);
    bool hasWorker(RenderJobKind kind) const { return m_workers.contains(int(kind)); }

    /// Where jobs go when the user names no folder: "ORYN Exports" in the user's
    /// videos folder. Not created until a job is queued there.
    QString defaultOutputFolder() const;
    void setDefaultOutputFolder(QString folder) { m_defaultOutputFolder = std::move(folder); }

    /// Queues `job` at the end: a new id when it has none, state queued, attempt
    /// 1, the queue time now, and an output path no other unfinished job aims at.
    /// Returns the id; empty when the queue is read-only. A `held` job waits,
    /// paused, until it is resumed.
    QString add(RenderQueueJob job, bool held = false);

    void start();
    void pause();
    bool isStarted() const { return m_started; }
    int concurrency() const { return m_concurrency; }
    /// Clamped to 1…kMaxConcurrency.
    void setConcurrency(int jobs);
    /// Jobs whose runs are going on (held runs left out).
    int runningCount() const;

    /// While on battery with this set, no job starts (running ones finish).
    void setPauseOnBattery(bool pause);
    bool pausesOnBattery() const { return m_pauseOnBattery; }
    void setOnBattery(bool onBattery);
    /// Follows `monitor`'s power source from now on.
    void followBattery(BatteryMonitor& monitor);
    /// Whether jobs wait because the machine runs on battery.
    bool isHeldByBattery() const { return m_pauseOnBattery && m_onBattery; }

    /// A queued, paused or running job becomes cancelled (a running one is
    /// stopped and leaves no partial output).
    bool cancel(const QString& id);
    /// A queued job is held (paused); a running one is paused where it is (held at
    /// its next progress report; a run that ends first ends as it ended).
    bool pauseJob(const QString& id);
    /// A paused job is queued again; a held run goes on where it stopped.
    bool resumeJob(const QString& id);
    /// A queued or paused job is skipped.
    bool skip(const QString& id);
    /// A failed, cancelled or skipped job is queued again for one more attempt.
    bool retry(const QString& id);
    /// Removes a job that is not running (a held run is stopped and goes with it).
    bool remove(const QString& id);
    /// Removes a job; a running one is stopped first and goes once its run has ended.
    bool discard(const QString& id);
    /// Moves a job `offset` places towards the end (negative: towards the start).
    bool move(const QString& id, int offset);

    /// `name` made safe as a file name (separators and control characters
    /// replaced, no leading dot) in `folder` with `extension`, numbered when a
    /// file or an unfinished job of this queue already has that path.
    QString uniqueOutputPath(const QString& folder, const QString& name, const QString& extension) const;

    /// Waits until the journal is on disk. Blocks: tests and shutdown only.
    void flushJournal();

Q_SIGNALS:
    /// Jobs were added, removed, moved or changed state.
    void jobsChanged();
    /// A running job's progress moved.
    void progressChanged(const QString& id);
    /// A job ended a run (complete, failed, cancelled or held).
    void jobEnded(const QString& id);

private:
    struct Journal;
    struct Active;
    struct Relay;

    void load();
    void trimHistory();
    void changed(bool announce = true);
    void scheduleRuns();
    void runDue();
    void launch(RenderQueueJob& job);
    void onProgress(const QString& id);
    void onEnded(const QString& id, const RenderJobOutcome& outcome);
    RenderQueueJob* find(const QString& id);
    bool stopActive(const QString& id, RenderJobState then);

    QString m_folder;
    JobRegistry& m_registry;
    std::function<qint64()> m_now;
    QList<RenderQueueJob> m_jobs;
    QHash<int, RenderJobWorker> m_workers;
    QHash<QString, std::shared_ptr<Active>> m_active;
    /// Running jobs discarded: they go once their run has stopped.
    QStringList m_discardWhenStopped;
    /// The journal text of each job as last written.
    QHash<QString, QByteArray> m_encoded;
    std::shared_ptr<Journal> m_journal;
    std::shared_ptr<Relay> m_relay;
    int m_lockFd = -1;
    bool m_readOnly = false;
    bool m_started = false;
    bool m_runScheduled = false;
    int m_concurrency = 1;
    bool m_pauseOnBattery = false;
    bool m_onBattery = false;
    QString m_loadMessage;
    QString m_defaultOutputFolder;
};

} // namespace oryn
