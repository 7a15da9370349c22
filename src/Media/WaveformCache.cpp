#include "Media/WaveformCache.h"

#include "Media/WaveformReducer.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Platform/Foundation/MainThreadDelivery.h"
#include "Platform/Media/AudioPcmReader.h"

#include <QFuture>
#include <QPointer>
#include <QTimer>

namespace oryn {

namespace {

std::optional<QList<float>> extractDefault(const QUrl& url)
{
    return WaveformCache::extract(url, WaveformCache::kTargetSampleCount);
}

// Decoded lengths can differ from what the container states by codec priming and
// padding (up to a couple of thousand per channel); buckets for n within this of the
// estimate are tracked in the first pass, and a miss costs a second pass.
qint64 estimateSlack(int channels, qsizetype count)
{
    return qint64(2048) * std::max(1, channels) + count;
}

} // namespace

WaveformCache::WaveformCache(QObject* parent)
    : WaveformCache(extractDefault, parent)
{
}

WaveformCache::WaveformCache(Extractor extractor, QObject* parent)
    : QObject(parent)
    , m_extractor(std::move(extractor))
{
}

void WaveformCache::load(const QString& assetID, const QUrl& url)
{
    if (m_cache.contains(assetID) || m_loading.contains(assetID))
        return;
    m_loading.insert(assetID);
    m_fileOf.insert(assetID, url);
    Q_EMIT loadingChanged();
    // Keys of one file share its outline: read once, kept once.
    if (const auto waiting = m_waitingForFile.find(url); waiting != m_waitingForFile.end()) {
        waiting->append(assetID);
        return;
    }
    if (const QList<float>* values = valuesOf(url)) {
        // Told on a later turn, as a read outline is.
        QTimer::singleShot(0, this, [this, assetID, values = *values] { finish({assetID}, values); });
        return;
    }
    m_waitingForFile.insert(url, {assetID});
    MainThreadDelivery::later(
        JobRegistry::media().start([extractor = m_extractor, url](JobContext&) { return extractor(url); }).future(),
        [this, self = QPointer(this), url](const std::optional<QList<float>>& values) {
            if (self)
                finish(m_waitingForFile.take(url), values);
        });
}

void WaveformCache::finish(const QStringList& keys, const std::optional<QList<float>>& values)
{
    for (const QString& key : keys) {
        m_loading.remove(key);
        Q_EMIT loadingChanged();
        if (values)
            insert(key, *values);
        else
            m_fileOf.remove(key);
    }
}

const QList<float>* WaveformCache::valuesOf(const QUrl& url) const
{
    return m_fileOf.find(m_cache, url);
}

std::optional<QList<float>> WaveformCache::samples(const QString& key)
{
    const auto found = m_cache.constFind(key);
    if (found == m_cache.constEnd())
        return std::nullopt;
    touch(key);
    return *found;
}

std::optional<QList<float>> WaveformCache::extract(const QUrl& url, qsizetype targetCount)
{
    if (!url.isLocalFile())
        return std::nullopt;
    auto reader = AudioPcmReader::open(url.toLocalFile());
    if (!reader)
        return std::nullopt;
    QList<qint64> buckets;
    if (const auto estimate = (*reader)->estimatedSampleCount())
        buckets = WaveformReducer::candidatesAround(*estimate, targetCount,
                                                    estimateSlack((*reader)->channelCount(), targetCount));

    // A read that stops with an error keeps what came before it.
    WaveformReducer first(targetCount, buckets);
    (void)(*reader)->readInterleavedS16([&](std::span<const qint16> chunk) {
        first.add(chunk);
        return true;
    });
    if (first.sampleCount() == 0)
        return std::nullopt;
    if (auto values = first.finish())
        return values;

    // The estimate missed: read again knowing the exact length.
    WaveformReducer second(targetCount, {WaveformReducer::bucketFor(first.sampleCount(), targetCount)});
    (void)(*reader)->readInterleavedS16([&](std::span<const qint16> chunk) {
        second.add(chunk);
        return true;
    });
    if (second.sampleCount() == 0)
        return std::nullopt;
    return second.finish();
}

void WaveformCache::insert(const QString& key, const QList<float>& values)
{
    m_cache.insert(key, values);
    touch(key);
    while (m_cache.size() > kMaxItems && !m_accessOrder.isEmpty()) {
        const QString oldest = m_accessOrder.takeFirst();
        m_cache.remove(oldest);
        m_fileOf.remove(oldest);
    }
    Q_EMIT cacheChanged();
}

void WaveformCache::touch(const QString& key)
{
    m_accessOrder.removeAll(key);
    m_accessOrder.append(key);
}

} // namespace oryn
