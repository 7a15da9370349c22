#include "Media/ThumbnailCache.h"

#include "Platform/Foundation/MainThreadContext.h"
#include "Platform/Media/MediaFileInfo.h"
#include "Platform/Media/MediaWorkPool.h"
#include "Platform/Media/VideoFrameGenerator.h"

#include <QFuture>
#include <QPointer>

namespace oryn {

namespace {

std::optional<QList<QImage>> extractDefault(const QUrl& url)
{
    return ThumbnailCache::extract(url, ThumbnailCache::kTileSize, ThumbnailCache::kFrameInterval);
}

} // namespace

ThumbnailCache::ThumbnailCache(QObject* parent)
    : ThumbnailCache(extractDefault, parent)
{
}

ThumbnailCache::ThumbnailCache(Extractor extractor, QObject* parent)
    : QObject(parent)
    , m_extractor(std::move(extractor))
{
}

void ThumbnailCache::load(const QString& assetID, const QUrl& url)
{
    if (m_cache.contains(assetID) || m_loading.contains(assetID))
        return;
    m_loading.insert(assetID);
    Q_EMIT loadingChanged();
    // The continuation runs on the main thread bound to the application, which
    // outlives the pool's work; a cache that is gone by then is skipped.
    QPointer<ThumbnailCache> self(this);
    runInMediaPool([extractor = m_extractor, url] {
        return extractor(url);
    }).then(mainThreadContext(), [self, assetID](const std::optional<QList<QImage>>& frames) {
        if (!self)
            return;
        self->m_loading.remove(assetID);
        Q_EMIT self->loadingChanged();
        if (frames)
            self->insert(assetID, *frames);
    });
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

std::optional<QList<QImage>> ThumbnailCache::extract(const QUrl& url, QSize tileSize, double frameInterval)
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
    (*generator)->setAppliesPreferredTransform(true);
    (*generator)->setMaximumSize(tileSize * 2);
    const MediaTime halfInterval = MediaTime::fromSeconds(frameInterval / 2);
    (*generator)->setTolerance(halfInterval, halfInterval);

    QList<QImage> frames;
    // Times are generated as we go, so a file claiming an absurd duration costs only
    // as many requests as it has pictures: past the last frame every later time fails.
    for (qint64 i = 0;; ++i) {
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
        m_accessOrder.removeFirst();
    }
}

} // namespace oryn
