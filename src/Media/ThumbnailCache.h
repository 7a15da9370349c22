#pragma once

#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QSet>
#include <QSize>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>

namespace oryn {

/// Filmstrip frames of video assets: one small picture every 2 s of each file,
/// kept in memory only.
///
/// Invariants: an id is in `cache()` exactly when it is in `byteCounts()` and, once,
/// in `accessOrder()` (oldest first); after every insertion the byte estimates add
/// up to at most `kMaxByteEstimate` unless nothing is left to drop. Reading the
/// cache does not change the order; only insertion does.
///
/// Threads: all state lives on the thread that owns the cache (the main thread).
/// Extraction runs on the media pool and its result hops back; a cache destroyed
/// meanwhile simply never sees it.
class ThumbnailCache : public QObject {
    Q_OBJECT
public:
    /// Decodes the filmstrip of one file (runs on a worker thread).
    using Extractor = std::function<std::optional<QList<QImage>>(const QUrl&)>;

    static constexpr QSize kTileSize{80, 45};
    static constexpr double kFrameInterval = 2.0;
    static constexpr qint64 kMaxByteEstimate = 150'000'000;

    explicit ThumbnailCache(QObject* parent = nullptr);
    /// A cache whose extraction is `extractor` instead of decoding files.
    explicit ThumbnailCache(Extractor extractor, QObject* parent = nullptr);

    const QHash<QString, QList<QImage>>& cache() const { return m_cache; }
    const QSet<QString>& loading() const { return m_loading; }
    const QStringList& accessOrder() const { return m_accessOrder; }
    const QHash<QString, qint64>& byteCounts() const { return m_byteCounts; }

    /// Starts one background extraction unless the id is cached or loading.
    void load(const QString& assetID, const QUrl& url);

    /// The filmstrip of one file: a frame every `frameInterval` seconds from 0 while
    /// below the duration, fitted into twice `tileSize`, upright, each taken within
    /// half an interval of its time. Frames that fail are left out; nothing when the
    /// file has no duration or no frame decodes.
    static std::optional<QList<QImage>> extract(const QUrl& url, QSize tileSize, double frameInterval);

    /// 0, interval, 2 × interval, … while below `seconds`; 0 always.
    static QList<double> requestTimes(double seconds, double interval);

Q_SIGNALS:
    void cacheChanged();
    void loadingChanged();

private:
    void insert(const QString& assetID, const QList<QImage>& frames);
    void touch(const QString& assetID);
    void evictIfNeeded();

    Extractor m_extractor;
    QHash<QString, QList<QImage>> m_cache;
    QSet<QString> m_loading;
    QStringList m_accessOrder;
    QHash<QString, qint64> m_byteCounts;
};

} // namespace oryn
