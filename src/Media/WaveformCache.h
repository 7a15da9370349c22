#pragma once

#include "Media/CachedByFile.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>

namespace oryn {

/// Loudness outlines of audio-bearing assets: 2,000 values from 0 to 1 per key (an
/// audio asset's id, or a video asset's id followed by "_audio"), in memory only,
/// at most 100 keys, least recently used dropped first.
///
/// Insertions and `samples(for)` hits mark a key most recent; `load` of a cached key
/// changes nothing. Keys of one file share its outline: the file is read once
/// while it is loading or cached for any of them. Threads: state on the owning (main) thread; reading and reducing
/// run on the media pool in bounded memory (see `WaveformReducer`).
class WaveformCache : public QObject {
    Q_OBJECT
public:
    /// Reads and reduces one file (runs on a worker thread).
    using Extractor = std::function<std::optional<QList<float>>(const QUrl&)>;

    static constexpr qsizetype kTargetSampleCount = 2000;
    static constexpr qsizetype kMaxItems = 100;

    explicit WaveformCache(QObject* parent = nullptr);
    explicit WaveformCache(Extractor extractor, QObject* parent = nullptr);

    const QHash<QString, QList<float>>& cache() const { return m_cache; }
    const QSet<QString>& loading() const { return m_loading; }
    const QStringList& accessOrder() const { return m_accessOrder; }

    /// Starts one background extraction unless the key is cached or loading; a key
    /// of a file loading or cached under another key takes that outline instead.
    void load(const QString& assetID, const QUrl& url);

    /// The cached outline; a hit marks the key most recently used. Never loads.
    std::optional<QList<float>> samples(const QString& key);

    /// The first audio track as interleaved 16-bit samples, reduced to at most
    /// `targetCount` values; nothing without audio or when no sample can be read.
    static std::optional<QList<float>> extract(const QUrl& url, qsizetype targetCount);

Q_SIGNALS:
    void cacheChanged();
    void loadingChanged();

private:
    void insert(const QString& key, const QList<float>& values);
    /// Ends the loads of `keys`, storing `values` under each when there are any.
    void finish(const QStringList& keys, const std::optional<QList<float>>& values);
    /// The outline cached under some key of `url`, if any.
    const QList<float>* valuesOf(const QUrl& url) const;
    void touch(const QString& key);

    Extractor m_extractor;
    QHash<QString, QList<float>> m_cache;
    QSet<QString> m_loading;
    QStringList m_accessOrder;
    /// The file of each key loading or cached.
    CachedByFile m_fileOf;
    /// The keys waiting for each file being read.
    QHash<QUrl, QStringList> m_waitingForFile;
};

} // namespace oryn
