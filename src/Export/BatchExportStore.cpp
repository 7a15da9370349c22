/*
 * Presents the batch jobs of the shared render queue as rows and turns the panel's actions into
 * queue calls. The queue holds the real state: rebuild() derives the rows from it on the queue's
 * signals, and changed() goes out when they differ. Rows follow queue order, which moveUp() and
 * moveDown() rely on. Adding a job, stopping it or reordering it therefore goes through the queue,
 * never through the row list directly.
 */
#include "Export/BatchExportStore.h"

#include "Core/Services/RenderQueue.h"
#include "Export/QueuedExport.h"
#include "Platform/Foundation/JsonCodec.h"

#include <QDir>
#include <QFileInfo>

namespace oryn {

namespace {

// Folds queue states into row states. A held job is paused in the queue, so it shows as pending
// just like one waiting its turn; a cancelled job shows as skipped.
BatchJobStatus statusOf(RenderJobState state)
{
    switch (state) {
    case RenderJobState::queued:
    case RenderJobState::paused: return BatchJobStatus::pending;
    case RenderJobState::running: return BatchJobStatus::running;
    case RenderJobState::complete: return BatchJobStatus::complete;
    case RenderJobState::failed: return BatchJobStatus::failed;
    case RenderJobState::cancelled:
    case RenderJobState::skipped: break;
    }
    return BatchJobStatus::skipped;
}

} // namespace

// Both references are kept, so the queue and the editor store must outlive this object.
BatchExportStore::BatchExportStore(RenderQueue& queue, const EditorStore& store, QObject* parent)
    : QObject(parent)
    , m_queue(queue)
    , m_store(store)
    , m_destination(queue.defaultOutputFolder())
    , m_home(QDir::homePath())
{
    // An export worker that is already installed stays in place.
    if (!m_queue.hasWorker(RenderJobKind::export_))
        QueuedExport::install(m_queue);
    m_queue.start();
    connect(&m_queue, &RenderQueue::jobsChanged, this, &BatchExportStore::rebuild);
    connect(&m_queue, &RenderQueue::progressChanged, this, &BatchExportStore::rebuild);
    // Batch jobs already in the queue get their rows now, without waiting for a signal.
    rebuild();
}

void BatchExportStore::rebuild()
{
    QList<BatchExportJob> rows;
    for (const RenderQueueJob& job : m_queue.jobs()) {
        if (job.origin != QLatin1String(kOrigin))
            continue;
        BatchExportJob row;
        row.id = job.id;
        row.name = job.name;
        if (!job.timelineId.isEmpty())
            row.timelineID = job.timelineId;
        const auto preset = job.settings.find("preset");
        if (preset != job.settings.end())
            row.preset = fromJson(*preset, row.preset) ? row.preset : ExportPreset::youtube16x9;
        row.destinationPath = QFileInfo(job.outputPath).absolutePath();
        row.filenamingTemplate = QString::fromLatin1(kDefaultTemplate);
        row.outputPath = job.outputPath;
        row.status = statusOf(job.state);
        row.progress = job.progress;
        // Cancelled and skipped share one status, so this text is what tells a stopped job apart.
        row.error = job.state == RenderJobState::cancelled ? QStringLiteral("Stopped") : job.error;
        rows.append(row);
    }
    // The queue also signals for jobs of other origins; comparing the rows keeps those from
    // reaching listeners as changes.
    if (rows == m_jobs)
        return;
    m_jobs = rows;
    Q_EMIT changed();
}

int BatchExportStore::count(BatchJobStatus status) const
{
    return int(
        std::count_if(m_jobs.begin(), m_jobs.end(), [&](const BatchExportJob& j) { return j.status == status; }));
}

// Asks the queue rather than the rows, because a row's pending covers both queued and paused. A
// batch that is only held is not running, while one released and waiting for a slot is.
bool BatchExportStore::isRunning() const
{
    for (const BatchExportJob& j : m_jobs) {
        const RenderQueueJob* job = m_queue.job(j.id);
        if (job && (job->state == RenderJobState::queued || job->state == RenderJobState::running))
            return true;
    }
    return false;
}

// With several jobs running at once, this is the first of them in row order.
std::optional<int> BatchExportStore::currentJobIndex() const
{
    for (int i = 0; i < m_jobs.size(); ++i)
        if (m_jobs[i].status == BatchJobStatus::running)
            return i;
    return std::nullopt;
}

int BatchExportStore::concurrency() const
{
    return m_queue.concurrency();
}

void BatchExportStore::setConcurrency(int jobs)
{
    m_queue.setConcurrency(jobs);
    Q_EMIT changed();
}

// Affects later additions only: a queued job keeps the output path it was given. An empty folder
// is ignored.
void BatchExportStore::setDestinationFolder(const QString& folder)
{
    const QString expanded = expandHome(folder, m_home);
    if (expanded.isEmpty() || expanded == m_destination)
        return;
    m_destination = expanded;
    Q_EMIT changed();
}

QString BatchExportStore::expandTemplate(const QString& pattern, const QString& name, const QDate& date,
                                         ExportPreset preset)
{
    QString out = pattern;
    out.replace(QStringLiteral("{name}"), name);
    out.replace(QStringLiteral("{date}"), date.toString(u"yyyy-MM-dd"));
    out.replace(QStringLiteral("{preset}"), rawValue(preset));
    return out;
}

// With home "/home/u", "~/Movies" becomes "/home/u/Movies"; "~other/Movies" comes back unchanged.
QString BatchExportStore::expandHome(const QString& path, const QString& home)
{
    if (path == QLatin1String("~"))
        return home;
    if (path.startsWith(QLatin1String("~/")))
        return QDir(home).filePath(path.mid(2));
    return path;
}

bool BatchExportStore::addJob(const QString& name, ExportPreset preset)
{
    const auto refuse = [this](const QString& why) {
        m_message = why;
        Q_EMIT changed();
        return false;
    };
    if (m_queue.isReadOnly())
        return refuse(m_queue.loadMessage());
    if (!QDir().mkpath(m_destination))
        return refuse(QStringLiteral("The folder “%1” cannot be created.").arg(m_destination));
    const QString file =
        expandTemplate(QString::fromLatin1(kDefaultTemplate), name, m_today.value_or(QDate::currentDate()), preset);
    QueuedExportSettings settings;
    settings.preset = preset;
    settings.renderSize = renderSize(preset);
    // The name becomes one file name in the folder, whatever characters it holds.
    auto job = QueuedExport::fromStore(m_store, m_queue.uniqueOutputPath(m_destination, file, QStringLiteral("mp4")),
                                       settings, name);
    if (!job)
        return refuse(QStringLiteral("Nothing to export: the timeline is empty."));
    // Without this origin, rebuild() would pass the job over and it would get no row.
    job->origin = QString::fromLatin1(kOrigin);
    m_message.clear();
    return !m_queue.add(*job, true).isEmpty();
}

void BatchExportStore::moveUp(const QString& id)
{
    // Past the jobs of other panels in between, to the batch job before it.
    for (int i = 1; i < m_jobs.size(); ++i) {
        if (m_jobs[i].id != id)
            continue;
        // Row positions differ from queue positions when other jobs lie between. For a queue of
        // batch A, other X, batch B, moving B up finds to = 0 and from = 2, so B moves by -2.
        int from = -1, to = -1;
        for (int q = 0; q < m_queue.jobs().size(); ++q) {
            if (m_queue.jobs()[q].id == m_jobs[i - 1].id)
                to = q;
            if (m_queue.jobs()[q].id == id)
                from = q;
        }
        if (from > to && to >= 0)
            m_queue.move(id, to - from);
        return;
    }
}

// Moving a row down is moving the next one up; the last row has no next one and stays put.
void BatchExportStore::moveDown(const QString& id)
{
    for (int i = 0; i + 1 < m_jobs.size(); ++i) {
        if (m_jobs[i].id == id) {
            moveUp(m_jobs[i + 1].id);
            return;
        }
    }
}

void BatchExportStore::remove(const QString& id)
{
    m_queue.discard(id);
}

void BatchExportStore::runAll()
{
    m_queue.start();
    // Iterates over a copy, since a queue signal arriving during the loop would make rebuild()
    // replace m_jobs.
    for (const BatchExportJob& j : QList<BatchExportJob>(m_jobs))
        m_queue.resumeJob(j.id);
}

void BatchExportStore::cancelAll()
{
    for (const BatchExportJob& j : QList<BatchExportJob>(m_jobs)) {
        const RenderQueueJob* job = m_queue.job(j.id);
        // The queue may no longer hold a job that the copied list still names.
        if (!job)
            continue;
        if (job->state == RenderJobState::running)
            m_queue.cancel(j.id);
        else
            m_queue.skip(j.id);
    }
}

} // namespace oryn
