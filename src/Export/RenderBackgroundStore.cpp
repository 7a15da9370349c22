#include "Export/RenderBackgroundStore.h"

#include "Core/Services/RenderQueue.h"
#include "Core/Store/EditorStore.h"
#include "Export/BackgroundRenderJobs.h"
#include "Export/RenderStatusStore.h"
#include "Platform/Foundation/CountText.h"

#include <QDateTime>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace oryn {

namespace {

constexpr double kBytesPerMB = 1024.0 * 1024.0;
// Below this much work the pace says nothing yet.
constexpr qint64 kMinPaceMs = 1000;

bool isBackground(const RenderQueueJob& job)
{
    return job.origin == BackgroundRenderJobs::kOrigin;
}

RenderStatus statusOf(RenderJobState state)
{
    switch (state) {
    case RenderJobState::queued: return RenderStatus::waiting;
    case RenderJobState::running: return RenderStatus::processing;
    case RenderJobState::paused: return RenderStatus::paused;
    case RenderJobState::complete: return RenderStatus::complete;
    case RenderJobState::failed:
    case RenderJobState::cancelled:
    case RenderJobState::skipped: break;
    }
    return RenderStatus::failed;
}

qint64 measuredMB(const RenderQueueJob& job)
{
    qint64 bytes = job.outputBytes.value_or(0);
    if (!job.outputBytes)
        for (const QString& file : BackgroundRenderJobs::products(job))
            bytes += QFileInfo(file).size();
    return qint64(std::llround(double(bytes) / kBytesPerMB));
}

} // namespace

RenderBackgroundStore::RenderBackgroundStore(RenderQueue& queue, EditorStore* editor, RenderBackgroundFolders folders,
                                             std::function<qint64()> nowMs, QObject* parent)
    : QObject(parent)
    , m_queue(queue)
    , m_editor(editor)
    , m_folders(std::move(folders))
    , m_now(nowMs ? std::move(nowMs) : std::function<qint64()>([] { return QDateTime::currentMSecsSinceEpoch(); }))
{
    BackgroundRenderJobs::install(m_queue);
    connect(&m_queue, &RenderQueue::jobsChanged, this, &RenderBackgroundStore::rebuild);
    connect(&m_queue, &RenderQueue::progressChanged, this, &RenderBackgroundStore::rebuild);
    connect(&m_queue, &RenderQueue::jobEnded, this, &RenderBackgroundStore::onJobEnded);
    rebuild();
}

bool RenderBackgroundStore::isRunning() const
{
    return m_queue.isStarted();
}

RenderBackgroundStore::QueueStats RenderBackgroundStore::queueStats() const
{
    QueueStats stats;
    for (const RenderTask& task : m_tasks) {
        stats.waiting += task.status == RenderStatus::waiting;
        stats.processing += task.status == RenderStatus::processing;
        stats.complete += task.status == RenderStatus::complete;
    }
    return stats;
}

void RenderBackgroundStore::setBackgroundRenderEnabled(bool on)
{
    if (on == m_backgroundRender)
        return;
    m_backgroundRender = on;
    Q_EMIT changed();
}

bool RenderBackgroundStore::pauseOnBattery() const
{
    return m_queue.pausesOnBattery();
}

void RenderBackgroundStore::setPauseOnBattery(bool on)
{
    if (on == m_queue.pausesOnBattery())
        return;
    m_queue.setPauseOnBattery(on);
    Q_EMIT changed();
}

void RenderBackgroundStore::setRenderCPUCores(int cores)
{
    cores = std::clamp(cores, 1, 16);
    if (cores == m_settings.encoderThreads)
        return;
    m_settings.encoderThreads = cores;
    Q_EMIT changed();
}

void RenderBackgroundStore::setRenderQuality(const QString& quality)
{
    static const QStringList kQualities = {u"Draft"_s, u"Normal"_s, u"High"_s, u"Best"_s};
    if (!kQualities.contains(quality) || quality == m_settings.quality)
        return;
    m_settings.quality = quality;
    Q_EMIT changed();
}

void RenderBackgroundStore::addTask(RenderTaskType type)
{
    if (m_queue.isReadOnly())
        return setStatus(u"Another ORYN window owns the render queue: tasks can only be added there."_s);
    QList<RenderQueueJob> jobs;
    QString refusal;
    const auto take = [&](auto&& made) {
        if (!made)
            refusal = made.error();
        else if constexpr (std::is_same_v<std::decay_t<decltype(*made)>, QList<RenderQueueJob>>)
            jobs = std::move(*made);
        else
            jobs = {std::move(*made)};
    };
    if (type == RenderTaskType::clearRendered) {
        jobs = {BackgroundRenderJobs::clearRenderFiles(m_folders.renderCache)};
    } else if (!m_editor) {
        refusal = u"Open a project first."_s;
    } else {
        switch (type) {
        case RenderTaskType::videoOptimized:
            take(BackgroundRenderJobs::optimizedMedia(*m_editor, m_folders.package, m_settings));
            break;
        case RenderTaskType::renderAll:
        case RenderTaskType::renderSelection:
            take(BackgroundRenderJobs::renderRange(*m_editor, type == RenderTaskType::renderSelection,
                                                   m_folders.renderCache, m_settings));
            break;
        case RenderTaskType::thumbnails: take(BackgroundRenderJobs::thumbnails(*m_editor)); break;
        case RenderTaskType::proxies:
            take(BackgroundRenderJobs::proxies(*m_editor, m_folders.proxies, m_settings));
            break;
        case RenderTaskType::clearRendered: break;
        }
    }
    if (!refusal.isEmpty())
        return setStatus(refusal);
    for (RenderQueueJob& job : jobs)
        m_queue.add(std::move(job));
    setStatus(jobs.size() == 1 ? u"Task added to queue"_s
                               : CountText::of(jobs.size(), u"task") + QStringLiteral(" added to queue"));
    if (m_backgroundRender && !m_queue.isStarted())
        start();
}

void RenderBackgroundStore::removeTask(const QString& id)
{
    const RenderQueueJob* job = m_queue.job(id);
    if (job && isBackground(*job))
        m_queue.remove(id);
}

void RenderBackgroundStore::start()
{
    // Over a copy, as when pausing: the queue's notices rebuild the tasks.
    for (const RenderTask& task : QList<RenderTask>(m_tasks))
        if (task.status == RenderStatus::paused)
            m_queue.resumeJob(task.id);
    m_queue.start();
    Q_EMIT changed();
}

void RenderBackgroundStore::pauseQueue()
{
    m_queue.pause();
    // Over a copy: a paused job's end notice rebuilds the tasks.
    for (const RenderTask& task : QList<RenderTask>(m_tasks))
        if (task.status == RenderStatus::processing)
            m_queue.pauseJob(task.id);
    setStatus(u"Queue paused"_s);
}

void RenderBackgroundStore::clearCompleted()
{
    for (const RenderTask& task : QList<RenderTask>(m_tasks))
        if (task.status == RenderStatus::complete || task.status == RenderStatus::failed)
            m_queue.remove(task.id);
}

QString RenderBackgroundStore::symbolOf(RenderTaskType type)
{
    switch (type) {
    case RenderTaskType::videoOptimized: return u"gearshape"_s;
    case RenderTaskType::renderAll: return u"play.fill"_s;
    case RenderTaskType::renderSelection: return u"selection.pin.in.out"_s;
    case RenderTaskType::clearRendered: return u"trash"_s;
    case RenderTaskType::thumbnails: return u"photo.on.rectangle"_s;
    case RenderTaskType::proxies: return u"square.2.layers.3d"_s;
    }
    return u"gearshape"_s;
}

RenderTaskType RenderBackgroundStore::typeOf(const RenderQueueJob& job)
{
    switch (job.kind) {
    case RenderJobKind::optimizedMedia: return RenderTaskType::videoOptimized;
    case RenderJobKind::proxies: return RenderTaskType::proxies;
    case RenderJobKind::thumbnails: return RenderTaskType::thumbnails;
    case RenderJobKind::clearRenderFiles: return RenderTaskType::clearRendered;
    case RenderJobKind::renderRange:
    case RenderJobKind::export_:
    case RenderJobKind::handoffRender: break;
    }
    const auto selection = job.source.find("selectionOnly");
    return selection != job.source.end() && selection->is_boolean() && selection->get<bool>()
        ? RenderTaskType::renderSelection
        : RenderTaskType::renderAll;
}

void RenderBackgroundStore::rebuild()
{
    const qint64 now = m_now();
    QList<RenderTask> tasks;
    for (const RenderQueueJob& job : m_queue.jobs()) {
        if (!isBackground(job))
            continue;
        RenderTask task;
        task.id = job.id;
        task.name = job.name;
        task.type = typeOf(job);
        task.status = statusOf(job.state);
        task.progress = std::clamp(job.progress, 0.0, 1.0);
        task.error = job.state == RenderJobState::cancelled ? u"Cancelled"_s : job.error;
        if (task.status == RenderStatus::complete) {
            task.eta = u"Done"_s;
            task.fileSizeMB = measuredMB(job);
        } else if (task.status == RenderStatus::paused) {
            // Held where it stopped: it keeps the time it showed.
            const auto old = std::ranges::find(m_tasks, job.id, &RenderTask::id);
            task.eta = old != m_tasks.end() ? old->eta : QString();
        } else if (const auto left = RenderStatusStore::secondsRemaining(job, now);
                   left && job.startedAtMs && now - *job.startedAtMs >= kMinPaceMs) {
            task.eta = *left < 1 ? u"Finishing…"_s : u"%1s remaining"_s.arg(*left);
        }
        tasks.append(task);
    }
    if (tasks == m_tasks)
        return;
    m_tasks = std::move(tasks);
    Q_EMIT changed();
}

void RenderBackgroundStore::setStatus(const QString& status)
{
    if (status == m_status)
        return;
    m_status = status;
    Q_EMIT changed();
}

void RenderBackgroundStore::onJobEnded(const QString& id)
{
    const RenderQueueJob* job = m_queue.job(id);
    if (!job || !isBackground(*job))
        return;
    rebuild();
    if (job->state == RenderJobState::complete)
        setStatus(job->name);
    else if (job->state == RenderJobState::failed)
        setStatus(job->name + u": "_s + job->error);
    const bool finished = std::ranges::all_of(m_tasks, [](const RenderTask& t) {
        return t.status == RenderStatus::complete || t.status == RenderStatus::failed;
    });
    if (m_queue.isStarted() && finished)
        setStatus(u"All tasks complete"_s);
}

} // namespace oryn
