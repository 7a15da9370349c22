#pragma once

#include "Export/BatchExportJob.h"

#include <QDate>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

namespace oryn {

class EditorStore;
class RenderQueue;

/// The batch export: export jobs lined up in the render queue, held until
/// `runAll()` lets them run. Each job copies the timeline when it is added; it
/// completes only when its file exists; the concurrency is the queue's. The
/// jobs are the queue's (origin "batch"), so they outlive the panel and a crash.
///
/// Main thread only.
class BatchExportStore : public QObject {
    Q_OBJECT
public:
    static constexpr auto kOrigin = "batch";
    static constexpr auto kDefaultTemplate = "{name}_{date}_{preset}";

    BatchExportStore(RenderQueue& queue, const EditorStore& store, QObject* parent = nullptr);

    const QList<BatchExportJob>& jobs() const { return m_jobs; }
    bool isRunning() const;
    std::optional<int> currentJobIndex() const;
    int concurrency() const;
    void setConcurrency(int jobs);
    int pendingCount() const { return count(BatchJobStatus::pending); }
    int doneCount() const { return count(BatchJobStatus::complete); }
    int failedCount() const { return count(BatchJobStatus::failed); }

    /// The folder new jobs write to ("~" expanded); the queue's default at first.
    const QString& destinationFolder() const { return m_destination; }
    void setDestinationFolder(const QString& folder);
    /// Why the last addition queued nothing; empty after one that did.
    const QString& message() const { return m_message; }

    /// Queues the timeline the editor shows, held, as `name` in `preset`'s shape.
    bool addJob(const QString& name, ExportPreset preset);
    void moveUp(const QString& id);
    void moveDown(const QString& id);
    void remove(const QString& id);
    /// Lets every pending job run.
    void runAll();
    /// Pending jobs are skipped and running ones stopped (skipped too).
    void cancelAll();

    /// `pattern` with "{name}", "{date}" (yyyy-MM-dd) and "{preset}" filled in.
    static QString expandTemplate(const QString& pattern, const QString& name, const QDate& date, ExportPreset preset);
    /// `path` with a leading "~" (alone or before a slash) replaced by `home`.
    static QString expandHome(const QString& path, const QString& home);
    void setToday(QDate today) { m_today = today; }
    void setHome(QString home) { m_home = std::move(home); }

Q_SIGNALS:
    void changed();

private:
    void rebuild();
    int count(BatchJobStatus status) const;

    RenderQueue& m_queue;
    const EditorStore& m_store;
    QList<BatchExportJob> m_jobs;
    QString m_destination;
    QString m_message;
    QString m_home;
    std::optional<QDate> m_today;
};

} // namespace oryn
