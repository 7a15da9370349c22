#include "Export/ExportQueueModel.h"

#include "Core/Models/Timecode.h"
#include "Core/Services/RenderQueue.h"
#include "Export/QueuedExport.h"
#include "Platform/Foundation/ByteCountText.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>

namespace oryn {

namespace {

ExportJobStatus statusOf(RenderJobState state)
{
    switch (state) {
    case RenderJobState::queued:
    case RenderJobState::paused: return ExportJobStatus::queued;
    case RenderJobState::running: return ExportJobStatus::encoding;
    case RenderJobState::complete: return ExportJobStatus::done;
    case RenderJobState::failed:
    case RenderJobState::cancelled:
    case RenderJobState::skipped: break;
    }
    return ExportJobStatus::failed;
}

} // namespace

ExportQueueModel::ExportQueueModel(RenderQueue& queue, const EditorStore& store, QObject* parent)
    : QObject(parent)
    , m_queue(queue)
    , m_store(store)
{
    if (!m_queue.hasWorker(RenderJobKind::export_))
        QueuedExport::install(m_queue);
    m_queue.start();
    connect(&m_queue, &RenderQueue::jobsChanged, this, &ExportQueueModel::rebuild);
    connect(&m_queue, &RenderQueue::progressChanged, this, &ExportQueueModel::rebuild);
    rebuild();
    if (!m_queue.loadMessage().isEmpty())
        m_status = m_queue.loadMessage();
}

void ExportQueueModel::rebuild()
{
    QList<ExportJob> rows;
    for (const RenderQueueJob& job : m_queue.jobs()) {
        if (job.kind != RenderJobKind::export_)
            continue;
        ExportJob row;
        row.id = job.id;
        row.name = job.outputPath.isEmpty() ? job.name : QFileInfo(job.outputPath).fileName();
        row.preset = QueuedExport::encodingSummary(job);
        row.duration = durationText(QueuedExport::durationSeconds(job));
        row.fileSize = job.outputBytes ? ByteCountText::format(*job.outputBytes) : QStringLiteral("—");
        row.status = statusOf(job.state);
        row.progress = job.progress * 100;
        row.error = job.state == RenderJobState::cancelled ? QStringLiteral("Cancelled") : job.error;
        rows.append(row);
    }
    if (rows == m_jobs)
        return;
    m_jobs = rows;
    Q_EMIT changed();
}

void ExportQueueModel::setStatus(const QString& status)
{
    m_status = status;
    Q_EMIT changed();
}

int ExportQueueModel::active() const
{
    return int(std::count_if(m_jobs.begin(), m_jobs.end(),
                             [](const ExportJob& j) { return j.status == ExportJobStatus::encoding; }));
}

int ExportQueueModel::queued() const
{
    return int(std::count_if(m_jobs.begin(), m_jobs.end(),
                             [](const ExportJob& j) { return j.status == ExportJobStatus::queued; }));
}

QString ExportQueueModel::statusSummary() const
{
    if (!m_status.isEmpty())
        return m_status;
    const auto done = std::count_if(m_jobs.begin(), m_jobs.end(),
                                    [](const ExportJob& j) { return j.status == ExportJobStatus::done; });
    return QStringLiteral("%1 encoding · %2 queued · %3 done").arg(active()).arg(queued()).arg(done);
}

void ExportQueueModel::addJob()
{
    if (m_queue.isReadOnly())
        return setStatus(m_queue.loadMessage());
    const QString folder = m_queue.defaultOutputFolder();
    if (!QDir().mkpath(folder))
        return setStatus(QStringLiteral("The folder “%1” cannot be created.").arg(folder));
    const QString name = QStringLiteral("New Export %1.mp4").arg(m_jobs.size() + 1);
    auto job = QueuedExport::fromStore(m_store, QDir(folder).filePath(name), QueuedExportSettings{}, name);
    if (!job)
        return setStatus(QStringLiteral("Nothing to export: the timeline is empty."));
    const QString id = m_queue.add(*job);
    const RenderQueueJob* added = m_queue.job(id);
    setStatus(QStringLiteral("Added: ") + (added ? QFileInfo(added->outputPath).fileName() : name));
}

void ExportQueueModel::retry(const QString& id)
{
    m_queue.retry(id);
    setStatus(QStringLiteral("Retrying job"));
}

void ExportQueueModel::remove(const QString& id)
{
    m_queue.discard(id);
}

QString ExportQueueModel::durationText(double seconds)
{
    const qint64 whole = std::isfinite(seconds) && seconds > 0 ? qint64(std::llround(seconds)) : 0;
    return Timecode::shortClock(Timecode::unitFields(whole));
}

} // namespace oryn
