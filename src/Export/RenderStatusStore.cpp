/*
 * Turns the render queue's jobs into the rows and figures a status panel shows. The queue's two
 * signals and a one-second timer end in rebuild(), which makes fresh rows and swaps them in only
 * when they differ from the last ones. Cores in use come from the growth of CPU time against wall
 * time between two samples, the cache size from one folder walk started by the constructor.
 * Cancel, retry and clear go straight to the queue and leave the rows to the next rebuild.
 */
#include "Export/RenderStatusStore.h"

#include "Core/Services/RenderQueue.h"
#include "Export/QueuedExport.h"
#include "Platform/Foundation/ByteCountText.h"
#include "Platform/Foundation/StandardLocations.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>

#include <unistd.h>

namespace oryn {

namespace {

// 1024 × 1024 × 1024 bytes, so 5,368,709,120 bytes read as 5.0.
constexpr double kBytesPerGB = 1'073'741'824.0;
constexpr int kSampleMs = 1000;

// CPU time summed over the process's threads, so it can grow faster than the wall clock. A failed
// read gives 0, which sampleCores() takes as no work done.
qint64 processCpuNs()
{
    timespec ts{};
    if (clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts) != 0)
        return 0;
    return qint64(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

// A monotonic clock: setting the system time neither stretches nor reverses a sample.
qint64 steadyNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// sysconf answers -1 on failure; the fallback of 1 keeps the upper bound of the clamp in
// sampleCores() valid.
int configuredProcessors()
{
    const long count = sysconf(_SC_NPROCESSORS_CONF);
    return count > 0 ? int(count) : 1;
}

} // namespace

RenderStatusStore::RenderStatusStore(RenderQueue& queue, std::optional<QStringList> cacheFolders, Clocks clocks,
                                     QObject* parent)
    : QObject(parent)
    , m_queue(queue)
    , m_clocks(std::move(clocks))
    , m_totalCores(configuredProcessors())
{
    // Each clock is defaulted on its own, so a caller may replace one and keep the others.
    if (!m_clocks.cpuNs)
        m_clocks.cpuNs = processCpuNs;
    if (!m_clocks.wallNs)
        m_clocks.wallNs = steadyNs;
    if (!m_clocks.nowMs)
        m_clocks.nowMs = [] { return QDateTime::currentMSecsSinceEpoch(); };
    // The first sample needs a starting point, so both readings are taken here, once the clocks
    // are settled.
    m_lastCpuNs = m_clocks.cpuNs();
    m_lastWallNs = m_clocks.wallNs();
    if (!m_queue.hasWorker(RenderJobKind::export_))
        QueuedExport::install(m_queue);
    connect(&m_queue, &RenderQueue::jobsChanged, this, &RenderStatusStore::rebuild);
    connect(&m_queue, &RenderQueue::progressChanged, this, &RenderStatusStore::rebuild);
    m_sampler = new QTimer(this);
    m_sampler->setInterval(kSampleMs);
    connect(m_sampler, &QTimer::timeout, this, [this] {
        sampleCores();
        rebuild(); // the remaining times move with the clock
    });
    m_sampler->start();
    rebuild();

    const QStringList folders = cacheFolders ? *cacheFolders : defaultCacheFolders();
    // The folder list is captured by value because the walk outlives this constructor.
    m_diskJob.start([folders](JobContext&) { return measureBytes(folders); },
                    [this](qint64 bytes) {
                        m_diskUsedGB = double(bytes) / kBytesPerGB;
                        m_diskMeasured = true;
                        Q_EMIT changed();
                    });
}

RenderStatusStore::~RenderStatusStore() = default;

bool RenderStatusStore::renderInBackground() const
{
    return m_queue.isStarted();
}

int RenderStatusStore::activeCount() const
{
    return int(std::ranges::count_if(m_jobs, [](const RenderStatusJob& j) {
        return j.state == RenderJobState::queued || j.state == RenderJobState::running;
    }));
}

int RenderStatusStore::completedCount() const
{
    return int(
        std::ranges::count_if(m_jobs, [](const RenderStatusJob& j) { return j.state == RenderJobState::complete; }));
}

void RenderStatusStore::cancelJob(const QString& id)
{
    m_queue.cancel(id);
}

void RenderStatusStore::retryJob(const QString& id)
{
    m_queue.retry(id);
}

// Failed jobs stay, so they can still be retried. The ids are gathered first because removing a
// job changes the list being walked.
void RenderStatusStore::clearCompleted()
{
    QStringList done;
    for (const RenderQueueJob& job : m_queue.jobs()) {
        if (job.state == RenderJobState::complete || job.state == RenderJobState::cancelled
            || job.state == RenderJobState::skipped)
            done << job.id;
    }
    for (const QString& id : done)
        m_queue.remove(id);
}

void RenderStatusStore::setRenderInBackground(bool on)
{
    if (on == m_queue.isStarted())
        return;
    if (on)
        m_queue.start();
    else
        m_queue.pause();
    // rebuild() stays silent while the rows are equal, so the switch has to announce itself.
    Q_EMIT changed();
}

void RenderStatusStore::sampleCores()
{
    const qint64 cpu = m_clocks.cpuNs();
    const qint64 wall = m_clocks.wallNs();
    const qint64 cpuSpent = cpu - m_lastCpuNs;
    const qint64 wallSpent = wall - m_lastWallNs;
    // The readings move on even when no job runs; otherwise the next job's first sample would
    // include the idle time before it.
    m_lastCpuNs = cpu;
    m_lastWallNs = wall;
    int cores = 0;
    // CPU time over wall time, rounded: 2.6 s spent in 1 s gives 3 cores, 0.4 s gives 0. The tests
    // on both differences avoid a division by zero and a negative figure.
    if (m_queue.runningCount() > 0 && wallSpent > 0 && cpuSpent > 0)
        cores = std::clamp(int(std::lround(double(cpuSpent) / double(wallSpent))), 0, m_totalCores);
    if (cores == m_activeCores)
        return;
    m_activeCores = cores;
    Q_EMIT changed();
}

QStringList RenderStatusStore::defaultCacheFolders()
{
    auto root = StandardLocations::applicationSupport();
    if (!root)
        return {};
    QStringList folders;
    for (const char* name : {"RenderCache", "ProxyMedia", "BackgroundRender", "Proxies"})
        folders << *root + u'/' + QLatin1String(name);
    return folders;
}

qint64 RenderStatusStore::measureBytes(const QStringList& folders)
{
    qint64 total = 0;
    for (const QString& folder : folders) {
        // A cache folder that was not created yet adds nothing.
        if (!QFileInfo(folder).isDir())
            continue;
        // Without QDir::Hidden (and QDir::AllDirs) the walk neither lists hidden
        // files nor enters hidden folders; links are neither listed nor followed,
        // so nothing is counted twice or outside the cache.
        QDirIterator it(folder, QDir::Files | QDir::NoSymLinks, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            it.next();
            const QFileInfo info = it.fileInfo();
            if (info.isFile())
                total += info.size();
        }
    }
    return total;
}

std::optional<qint64> RenderStatusStore::secondsRemaining(const RenderQueueJob& job, qint64 nowMs)
{
    // The pace so far: time spent over the part done.
    const double progress = std::clamp(job.progress, 0.0, 1.0);
    // The 1 % threshold also keeps the division below away from zero.
    if (job.state != RenderJobState::running || !job.startedAtMs || progress < 0.01)
        return std::nullopt;
    // 30 s spent at 25 % gives 30 × 0.75 / 0.25 = 90 s left. A start stamp later than now counts
    // as no time spent, and fractions of a second are dropped.
    const double spentS = double(std::max<qint64>(0, nowMs - *job.startedAtMs)) / 1000.0;
    return qint64(spentS * (1.0 - progress) / progress);
}

QString RenderStatusStore::kindText(RenderJobKind kind)
{
    switch (kind) {
    case RenderJobKind::export_: return QStringLiteral("Export");
    case RenderJobKind::optimizedMedia: return QStringLiteral("Optimized Media");
    case RenderJobKind::proxies: return QStringLiteral("Proxy");
    case RenderJobKind::thumbnails: return QStringLiteral("Thumbnails");
    case RenderJobKind::renderRange: return QStringLiteral("Background Render");
    case RenderJobKind::clearRenderFiles: return QStringLiteral("Clear Render Files");
    case RenderJobKind::handoffRender: return QStringLiteral("Hand-off Render");
    }
    // Reached only by a value without a case above.
    return QStringLiteral("Export");
}

QString RenderStatusStore::stateText(RenderJobState state)
{
    switch (state) {
    case RenderJobState::queued: return QStringLiteral("Queued");
    case RenderJobState::running: return QStringLiteral("Rendering");
    case RenderJobState::paused: return QStringLiteral("Paused");
    case RenderJobState::complete: return QStringLiteral("Complete");
    case RenderJobState::failed: return QStringLiteral("Failed");
    case RenderJobState::cancelled: return QStringLiteral("Cancelled");
    case RenderJobState::skipped: return QStringLiteral("Skipped");
    }
    return QStringLiteral("Queued");
}

void RenderStatusStore::rebuild()
{
    const qint64 nowMs = m_clocks.nowMs();
    QList<RenderStatusJob> rows;
    rows.reserve(m_queue.jobs().size());
    for (const RenderQueueJob& job : m_queue.jobs()) {
        RenderStatusJob row;
        row.id = job.id;
        row.name = job.name;
        row.kind = job.kind;
        row.state = job.state;
        row.progress = std::clamp(job.progress, 0.0, 1.0);
        // An error text still held by a job in another state is not shown.
        if (job.state == RenderJobState::failed)
            row.error = job.error;
        if (job.outputBytes)
            row.outputSize = ByteCountText::format(*job.outputBytes);
        row.secondsRemaining = secondsRemaining(job, nowMs);
        rows.append(row);
    }
    // Compares whole rows, remaining seconds included, so a tick that changes nothing visible
    // causes no repaint.
    if (rows == m_jobs)
        return;
    m_jobs = rows;
    Q_EMIT changed();
}

} // namespace oryn
