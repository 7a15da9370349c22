#pragma once

#include "Export/ExportJob.h"

#include <QList>
#include <QObject>
#include <QString>

namespace oryn {

class EditorStore;
class RenderQueue;

/// The export queue panel's model: the render queue's export jobs, in queue
/// order, and one line of status. "Add" queues an export of the timeline the
/// editor shows to the queue's default output folder; a retry queues a failed
/// or cancelled job again; removing a running job cancels it first.
///
/// Main thread only.
class ExportQueueModel : public QObject {
    Q_OBJECT
public:
    /// Starts `queue` with the export worker installed, so what is added runs.
    ExportQueueModel(RenderQueue& queue, const EditorStore& store, QObject* parent = nullptr);

    const QList<ExportJob>& jobs() const { return m_jobs; }
    const QString& status() const { return m_status; }
    int active() const;
    int queued() const;
    QString statusSummary() const;

    void addJob();
    void retry(const QString& id);
    void remove(const QString& id);

    /// "4:12" (minutes and seconds, hours when needed).
    static QString durationText(double seconds);

Q_SIGNALS:
    void changed();

private:
    void rebuild();
    void setStatus(const QString& status);

    RenderQueue& m_queue;
    const EditorStore& m_store;
    QList<ExportJob> m_jobs;
    QString m_status;
};

} // namespace oryn
