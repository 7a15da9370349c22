#include "Media/ThumbnailCache.h"

#include "Platform/Foundation/JobRegistry.h"
#include "Platform/Foundation/MainThreadDelivery.h"
#include "Platform/Foundation/OffThreadRelease.h"
#include "Platform/Foundation/Scheduler.h"
#include "Platform/Foundation/WorkPools.h"
#include "Platform/Media/MediaFileInfo.h"
#include "Platform/Media/VideoFrameGenerator.h"

#include <QCoreApplication>
#include <QFuture>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <algorithm>

namespace oryn {

namespace {

/// Filmstrip jobs decode, so they share the bounded media pool instead of the pool of
/// long jobs: a project with hundreds of clips never runs hundreds of decoders.
JobRegistry& filmstripJobs()
{
    return JobRegistry::media();
}

std::optional<QList<QImage>> extractDefault(const QUrl& url, const FilmstripLimits& limits)
{
    // The media pool runs several strips at once: each decodes with its share of the cores.
    FilmstripLimits shared = limits;
    shared.decoderThreads = std::max(1, QThread::idealThreadCount() / std::max(1, WorkPools::mediaThreads()));
    return ThumbnailCache::extract(url, ThumbnailCache::kTileSize, ThumbnailCache::kFrameInterval, shared);
}

} // namespace

ThumbnailCache::ThumbnailCache(QObject* parent)
    : ThumbnailCache(extractDefault, filmstripJobs(), Scheduler::shared(), parent)
{
}

ThumbnailCache::ThumbnailCache(Extractor extractor, QObject* parent)
    : ThumbnailCache(
        [extractor = std::move(extractor)](const QUrl& url, const FilmstripLimits&) { return extractor(url); },
        filmstripJobs(), Scheduler::shared(), parent)
{
}

namespace {

// Every cache alive, main thread only.
QList<ThumbnailCache*>& liveCaches()
{
    static QList<ThumbnailCache*> caches;
    return caches;
}

} // namespace

ThumbnailCache::ThumbnailCache(LimitedExtractor extractor, JobRegistry& jobs, Scheduler& clock, QObject* parent)
    : QObject(parent)
    , m_extractor(std::move(extractor))
    , m_jobs(jobs)
    , m_clock(clock)
{
    liveCaches().append(this);
}

void ThumbnailCache::refreshEverywhere(const QString& assetID, const QList<QImage>& frames)
{
    if (frames.isEmpty())
        return;
    for (ThumbnailCache* cache : std::as_const(liveCaches())) {
        if (cache->m_loading.contains(assetID))
            cache->cancel(assetID);
        cache->insert(assetID, frames);
    }
}

ThumbnailCache::~ThumbnailCache()
{
    liveCaches().removeAll(this);
    // The jobs stop at their next frame; their results find no cache.
    for (const auto& running : std::as_const(m_running))
        running->cancel();
    // Every asset's filmstrip pictures: many megabytes handed back to the system.
    OffThreadRelease::release(std::exchange(m_cache, {}));
}

void ThumbnailCache::load(const QString& assetID, const QUrl& url)
{
    if (m_cache.contains(assetID) || m_loading.contains(assetID))
        return;
    m_loading.insert(assetID);
    m_fileOf.insert(assetID, url);
    Q_EMIT loadingChanged();
    // Assets of one file show one strip: what is loading or loaded for one of them
    // serves the others, decoded once and kept once (the pictures are shared).
    if (const auto running = m_runningByFile.constFind(url); running != m_runningByFile.cend()) {
        m_running.insert(assetID, *running);
        return;
    }
    if (const QList<QImage>* strip = stripOf(url)) {
        // Told on a later turn, as a loaded strip is; cancelled before then, it leaves no entry.
        const auto token = std::make_shared<JobContext>();
        m_running.insert(assetID, token);
        QTimer::singleShot(0, this, [this, assetID, token, frames = *strip] { finish(assetID, token, frames); });
        return;
    }
    Scheduler* clock = &m_clock;
    auto job = m_jobs.start([extractor = m_extractor, url, clock](JobContext& context) {
        FilmstripLimits limits;
        limits.cancel = context.cancelFlag();
        limits.now = [clock] { return clock->now(); };
        limits.deadline = clock->now() + kTimeBudgetMs;
        if (limits.cancelled())
            return std::optional<QList<QImage>>();
        return extractor(url, limits);
    });
    const std::shared_ptr<JobContext> context = job.context();
    m_running.insert(assetID, context);
    m_runningByFile.insert(url, context);
    // The continuation runs on the main thread bound to the application, which
    // outlives the job; a cache that is gone by then is skipped, and so is every
    // asset whose load was cancelled (or replaced by a later load) meanwhile.
    QPointer<ThumbnailCache> self(this);
    MainThreadDelivery::later(job.future(), [self, url, context](const std::optional<QList<QImage>>& frames) {
        if (!self)
            return;
        if (self->m_runningByFile.value(url) == context)
            self->m_runningByFile.remove(url);
        QStringList waiting;
        for (auto it = self->m_running.cbegin(); it != self->m_running.cend(); ++it)
            if (it.value() == context)
                waiting.append(it.key());
        for (const QString& waiter : std::as_const(waiting))
            self->finish(waiter, context, frames);
    });
}

void ThumbnailCache::finish(const QString& assetID, const std::shared_ptr<JobContext>& context,
                            const std::optional<QList<QImage>>& frames)
{
    if (m_running.value(assetID) != context)
        return;
    m_running.remove(assetID);
    m_loading.remove(assetID);
    Q_EMIT loadingChanged();
    if (frames && !context->isCancelled())
        insert(assetID, *frames);
    else
        m_fileOf.remove(assetID);
}

const QList<QImage>* ThumbnailCache::stripOf(const QUrl& url) const
{
    return m_fileOf.find(m_cache, url);
}

void ThumbnailCache::cancel(const QString& assetID)
{
    const auto running = m_running.take(assetID);
    if (!running)
        return;
    m_loading.remove(assetID);
    m_fileOf.remove(assetID);
    // A strip other assets of the file still wait for goes on for them.
    const bool stillWanted =
        std::any_of(m_running.cbegin(), m_running.cend(), [&](const auto& other) { return other == running; });
    if (!stillWanted) {
        running->cancel();
        for (auto it = m_runningByFile.begin(); it != m_runningByFile.end();)
            it = it.value() == running ? m_runningByFile.erase(it) : std::next(it);
    }
    Q_EMIT loadingChanged();
}

void ThumbnailCache::cancelAll()
{
    const QStringList ids = m_running.keys();
    for (const QString& id : ids)
        cancel(id);
}

void ThumbnailCache::setVisibleAssets(const QObject* viewer, const QSet<QString>& assetIDs)
{
    if (!viewer)
        return;
    const auto known = m_visible.constFind(viewer);
    if (known != m_visible.cend() && *known == assetIDs)
        return;
    if (known == m_visible.cend())
        connect(viewer, &QObject::destroyed, this, [this, viewer] { stopUnlessVisible(m_visible.take(viewer)); });
    const QSet<QString> before = known == m_visible.cend() ? QSet<QString>() : *known;
    m_visible.insert(viewer, assetIDs);
    stopUnlessVisible(before - assetIDs);
}

void ThumbnailCache::stopUnlessVisible(const QSet<QString>& candidates)
{
    for (const QString& id : candidates) {
        const bool stillShown = std::any_of(m_visible.cbegin(), m_visible.cend(),
                                            [&](const QSet<QString>& shown) { return shown.contains(id); });
        if (!stillShown)
            cancel(id);
    }
}

QList<double> ThumbnailCache::requestTimes(double seconds, double interval)
{
    QList<double> times{0.0};
    if (!(interval > 0) || !std::isfinite(seconds))
        return times;
    for (qint64 i = 1;; ++i) {
        const double t = static_cast<double>(i) * interval;
        if (!(t < seconds))
            break;
        times.append(t);
    }
    return times;
}

std::optional<QList<QImage>> ThumbnailCache::extract(const QUrl& url, QSize tileSize, double frameInterval,
                                                     const FilmstripLimits& limits)
{
    if (!url.isLocalFile())
        return std::nullopt;
    const QString path = url.toLocalFile();
    const auto info = loadMediaFileInfo(path);
    if (!info || !info->duration)
        return std::nullopt;
    const double seconds = info->duration->seconds();
    if (!(seconds > 0))
        return std::nullopt;
    auto generator = VideoFrameGenerator::open(path);
    if (!generator)
        return std::nullopt;
    if (limits.decoderThreads > 0)
        (*generator)->setDecoderThreads(limits.decoderThreads);
    (*generator)->setAppliesPreferredTransform(true);
    (*generator)->setMaximumSize(tileSize * 2);
    const MediaTime halfInterval = MediaTime::fromSeconds(frameInterval / 2);
    (*generator)->setTolerance(halfInterval, halfInterval);

    QList<QImage> frames;
    // Times are generated as we go, so a file claiming an absurd duration costs only
    // as many requests as it has pictures: past the last frame every later time fails.
    for (qint64 i = 0;; ++i) {
        if (limits.cancelled())
            return std::nullopt;
        // Over budget, the strip shows what it has; the first frame is always tried.
        if (i > 0 && limits.overBudget())
            break;
        const double t = static_cast<double>(i) * frameInterval;
        if (i > 0 && !(t < seconds && frameInterval > 0))
            break;
        const auto image = (*generator)->copyImage(MediaTime::fromSeconds(t));
        if (image)
            frames.append(*image);
        else if ((*generator)->reachedEnd())
            break;
    }
    if (frames.isEmpty())
        return std::nullopt;
    return frames;
}

void ThumbnailCache::insert(const QString& assetID, const QList<QImage>& frames)
{
    qint64 bytes = 0;
    for (const QImage& frame : frames)
        bytes += qint64(frame.width()) * frame.height() * 4;
    m_cache.insert(assetID, frames);
    m_byteCounts.insert(assetID, bytes);
    touch(assetID);
    evictIfNeeded();
    Q_EMIT cacheChanged();
}

void ThumbnailCache::touch(const QString& assetID)
{
    m_accessOrder.removeAll(assetID);
    m_accessOrder.append(assetID);
}

void ThumbnailCache::evictIfNeeded()
{
    qint64 total = 0;
    for (const qint64 bytes : std::as_const(m_byteCounts))
        total += bytes;
    while (total > kMaxByteEstimate && !m_accessOrder.isEmpty()) {
        const QString oldest = m_accessOrder.first();
        total -= m_byteCounts.value(oldest, 0);
        m_cache.remove(oldest);
        m_byteCounts.remove(oldest);
        m_fileOf.remove(oldest);
        m_accessOrder.removeFirst();
    }
}

} // namespace oryn
