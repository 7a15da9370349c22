/*
 * Presents the render queue's delivery jobs as rows for the panel and passes the panel's commands
 * back to that queue. The queue owns the jobs; the rows are copies that rebuild makes afresh
 * whenever the queue signals a change or progress. Jobs are recognised by their origin, so other
 * exports in the same queue stay out of the list. The running flag is this class's own: it decides
 * whether added and retried jobs wait, and rebuild clears it once nothing is left to do.
 */
#include "Export/DeliveryQueueStore.h"

#include "Core/Services/RenderQueue.h"
#include "Export/BatchExportStore.h"
#include "Export/QueuedExport.h"
#include "Platform/Foundation/JsonCodec.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>

namespace oryn {

DeliveryQueueStore::DeliveryQueueStore(RenderQueue& queue, const EditorStore& store, QObject* parent)
    : QObject(parent)
    , m_queue(queue)
    , m_store(store)
{
    setHome(QDir::homePath());
    // A worker that is already there is kept, since the queue is shared and may outlive this
    // object.
    if (!m_queue.hasWorker(RenderJobKind::export_))
        QueuedExport::install(m_queue);
    m_queue.start();
    connect(&m_queue, &RenderQueue::jobsChanged, this, &DeliveryQueueStore::rebuild);
    connect(&m_queue, &RenderQueue::progressChanged, this, &DeliveryQueueStore::rebuild);
    // Deliveries go on when the panel closes: a new panel finds the run still going.
    for (const RenderQueueJob& job : m_queue.jobs())
        if (job.origin == QLatin1String(kOrigin)
            && (job.state == RenderJobState::queued || job.state == RenderJobState::running))
            m_running = true;
    // Comes after the scan because rebuild reads m_running and clears it when no row is waiting or
    // rendering.
    rebuild();
}

// Also puts the output folder back to the default under the new home, dropping a folder chosen
// earlier, and sends no changed signal.
void DeliveryQueueStore::setHome(QString home)
{
    m_home = std::move(home);
    m_outputPath = BatchExportStore::expandHome(QStringLiteral("~/Desktop/Exports"), m_home);
}

void DeliveryQueueStore::setOutputPath(const QString& folder)
{
    const QString expanded = BatchExportStore::expandHome(folder, m_home);
    // Compared after expansion, so "~/Movies" and its full path count as the same folder.
    if (expanded.isEmpty() || expanded == m_outputPath)
        return;
    m_outputPath = expanded;
    Q_EMIT changed();
}

void DeliveryQueueStore::rebuild()
{
    QList<DeliveryJob> rows;
    for (const RenderQueueJob& job : m_queue.jobs()) {
        if (job.origin != QLatin1String(kOrigin))
            continue;
        DeliveryJob row;
        row.id = job.id;
        row.name = job.name;
        // Without the setting the row keeps DeliveryJob's default preset; a value that cannot be
        // read shows as custom.
        const auto preset = job.settings.find("delivery");
        if (preset != job.settings.end() && !fromJson(*preset, row.preset))
            row.preset = DeliveryPreset::custom;
        switch (job.state) {
        case RenderJobState::queued: row.status = DeliveryJobStatus::queued; break;
        // A held delivery that never ran is still waiting its turn.
        case RenderJobState::paused:
            // The start time tells the two apart: a job held by addJob has none and shows as
            // queued, one stopped in mid-render has one and shows as paused.
            row.status = job.startedAtMs ? DeliveryJobStatus::paused : DeliveryJobStatus::queued;
            break;
        case RenderJobState::running: row.status = DeliveryJobStatus::rendering; break;
        case RenderJobState::complete: row.status = DeliveryJobStatus::complete; break;
        case RenderJobState::failed: row.status = DeliveryJobStatus::failed; break;
        // Rows have no skipped state, so a skipped job appears as cancelled.
        case RenderJobState::cancelled:
        case RenderJobState::skipped: row.status = DeliveryJobStatus::cancelled; break;
        }
        row.progress = job.progress;
        if (job.startedAtMs)
            row.startTime = QDateTime::fromMSecsSinceEpoch(*job.startedAtMs, Qt::UTC);
        // Only a completed job gets an end time; a failed or cancelled one leaves it unset.
        if (job.finishedAtMs && job.state == RenderJobState::complete)
            row.endTime = QDateTime::fromMSecsSinceEpoch(*job.finishedAtMs, Qt::UTC);
        row.outputPath = job.outputPath;
        row.estimatedSeconds = std::llround(QueuedExport::durationSeconds(job));
        // Rounded to whole megabytes but at least 1, as 0 means no file yet: 2,400,000 bytes give
        // 2, and 300,000 would round to 0 but give 1.
        if (job.outputBytes)
            row.fileSizeMB = std::max<qint64>(1, std::llround(double(*job.outputBytes) / 1e6));
        row.errorMessage = job.error;
        rows.append(row);
    }
    // The run is over when no row is queued or rendering, which is also true of an empty list.
    // Held jobs that never started count as queued and keep it going.
    if (m_running && std::none_of(rows.begin(), rows.end(), [](const DeliveryJob& j) {
            return j.status == DeliveryJobStatus::queued || j.status == DeliveryJobStatus::rendering;
        })) {
        m_running = false; // the run has worked through the list
        m_jobs = rows;
        // Sent even if the rows are the same as before, because isQueueRunning has changed.
        Q_EMIT changed();
        return;
    }
    // Progress signals arrive often; listeners are told only when some row differs.
    if (rows == m_jobs)
        return;
    m_jobs = rows;
    Q_EMIT changed();
}

void DeliveryQueueStore::setSelectedJobId(const QString& id)
{
    // The id is stored as given, without a check that a row has it.
    if (m_selectedJobId == id)
        return;
    m_selectedJobId = id;
    Q_EMIT changed();
}

void DeliveryQueueStore::setSelectedPreset(DeliveryPreset preset)
{
    if (preset == m_selectedPreset)
        return;
    m_selectedPreset = preset;
    Q_EMIT changed();
}

bool DeliveryQueueStore::isQueueRunning() const
{
    // Tells whether a run is on, not whether a job is rendering at this moment.
    return m_running;
}

DeliveryQueueStats DeliveryQueueStore::queueStats() const
{
    DeliveryQueueStats stats;
    // Queued, paused and cancelled rows count here only. With 2 complete, 1 rendering, 1 failed
    // and 1 queued the total is 5, but the other three add up to 4.
    stats.total = int(m_jobs.size());
    for (const DeliveryJob& j : m_jobs) {
        stats.done += j.status == DeliveryJobStatus::complete ? 1 : 0;
        stats.running += j.status == DeliveryJobStatus::rendering ? 1 : 0;
        stats.failed += j.status == DeliveryJobStatus::failed ? 1 : 0;
    }
    return stats;
}

bool DeliveryQueueStore::isAvailable(DeliveryPreset preset)
{
    switch (preset) {
    // H.265 is the one preset that asks for its encoder; the rest are reported as available
    // without a test.
    case DeliveryPreset::masterH265: return AdvancedExportConfig::isAvailable(AdvancedExportConfig::VideoCodec::h265);
    default: return true;
    }
}

QString DeliveryQueueStore::extensionOf(DeliveryPreset preset)
{
    // Must agree with the container settingsOf chooses, as addJob builds the path from one and the
    // encoding from the other.
    switch (preset) {
    case DeliveryPreset::archiveProRes: return QStringLiteral("mov");
    case DeliveryPreset::audioPodcast: return QStringLiteral("m4a");
    default: return QStringLiteral("mp4");
    }
}

QueuedExportSettings DeliveryQueueStore::settingsOf(DeliveryPreset preset)
{
    // Each case changes only what sets the preset apart; presets that set no renderSize keep the
    // default of QueuedExportSettings.
    QueuedExportSettings s;
    s.qualityMode = ExportQualityMode::high;
    switch (preset) {
    case DeliveryPreset::youtube4K: s.renderSize = QSize(3840, 2160); break;
    case DeliveryPreset::youtube1080:
    case DeliveryPreset::broadcast: s.renderSize = QSize(1920, 1080); break;
    case DeliveryPreset::instagram:
        s.preset = ExportPreset::square1x1;
        s.renderSize = QSize(1080, 1080);
        break;
    case DeliveryPreset::instagramStory:
    case DeliveryPreset::tiktok:
        s.preset = ExportPreset::reels9x16;
        s.renderSize = QSize(1080, 1920);
        break;
    case DeliveryPreset::masterH265: {
        AdvancedExportConfig config;
        config.videoCodec = AdvancedExportConfig::VideoCodec::h265;
        config.videoProfile = QStringLiteral("Main");
        s.advanced = config;
        break;
    }
    case DeliveryPreset::archiveProRes: {
        // An archive master: ProRes 4444 at the project's size with 24-bit PCM in MOV.
        AdvancedExportConfig config;
        config.container = AdvancedExportConfig::VideoContainer::mov;
        config.videoCodec = AdvancedExportConfig::VideoCodec::prores4444;
        config.audioCodec = AdvancedExportConfig::AudioCodec::pcm;
        config.multiPass = 1;
        config.fastStart = false;
        config.embedThumbnail = false;
        // The container is stated twice, here and in the advanced config, and the two have to
        // match.
        s.fileFormat = ExportFileFormat::mov;
        s.advanced = config;
        break;
    }
    case DeliveryPreset::audioPodcast: s.audioOnlyLUFS = kPodcastLUFS; break;
    case DeliveryPreset::custom: break;
    }
    return s;
}

bool DeliveryQueueStore::addJob(const std::optional<QString>& name)
{
    // Each refusal leaves its reason in message() and signals, so the panel can show it.
    const auto refuse = [this](const QString& why) {
        m_message = why;
        Q_EMIT changed();
        return false;
    };
    if (m_queue.isReadOnly())
        return refuse(m_queue.loadMessage());
    if (!isAvailable(m_selectedPreset))
        return refuse(QStringLiteral("“%1” cannot be written on this machine.").arg(rawValue(m_selectedPreset)));
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(m_outputPath))
        return refuse(QStringLiteral("The folder “%1” cannot be created.").arg(m_outputPath));
    // Numbered from the row count, padded to three digits: 11 rows give "Export_012".
    const QString jobName = name.value_or(QStringLiteral("Export_%1").arg(m_jobs.size() + 1, 3, 10, QChar(u'0')));
    auto job =
        QueuedExport::fromStore(m_store, m_queue.uniqueOutputPath(m_outputPath, jobName, extensionOf(m_selectedPreset)),
                                settingsOf(m_selectedPreset), jobName);
    if (!job)
        return refuse(QStringLiteral("Nothing to export: the timeline is empty."));
    // rebuild finds the job by this origin and reads its preset back from the "delivery" setting;
    // without the origin it would never be listed.
    job->origin = QString::fromLatin1(kOrigin);
    job->settings["delivery"] = toJson(m_selectedPreset);
    m_message.clear();
    // Held until the queue runs; a running queue takes it in its turn.
    return !m_queue.add(*job, !m_running).isEmpty();
}

void DeliveryQueueStore::startQueue()
{
    // Set before the jobs are resumed, so a job added from here on is no longer held.
    m_running = true;
    m_queue.start();
    // Loops over a copy, since a queue signal during resumeJob can run rebuild, which replaces
    // m_jobs.
    for (const DeliveryJob& j : QList<DeliveryJob>(m_jobs))
        m_queue.resumeJob(j.id);
    // Clears the flag again if there was nothing to run, for example when all rows are complete.
    rebuild();
    Q_EMIT changed();
}

void DeliveryQueueStore::pauseQueue()
{
    // Cleared first, so a rebuild set off by the pausing does not take the end-of-run path. The
    // loop uses a copy for the same reason as in startQueue.
    m_running = false;
    for (const DeliveryJob& j : QList<DeliveryJob>(m_jobs))
        m_queue.pauseJob(j.id);
    Q_EMIT changed();
}

void DeliveryQueueStore::cancelJob(const QString& id)
{
    // The row is not edited here; m_jobs changes only in rebuild.
    m_queue.cancel(id);
}

void DeliveryQueueStore::retryJob(const QString& jobID)
{
    // Held by value: the id may belong to one of this store's rows, which the
    // queue's change notice rebuilds in the middle of the retry.
    const QString id = jobID;
    const RenderQueueJob* job = m_queue.job(id);
    // Only jobs that ended without a finished file can be retried; an unknown id is ignored.
    if (!job
        || (job->state != RenderJobState::failed && job->state != RenderJobState::cancelled
            && job->state != RenderJobState::skipped))
        return;
    m_queue.retry(id);
    // Outside a run the retried job is held like a new one until startQueue.
    if (!m_running)
        m_queue.pauseJob(id);
}

void DeliveryQueueStore::removeJob(const QString& id)
{
    m_queue.remove(id);
}

} // namespace oryn
