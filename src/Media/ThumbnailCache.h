#pragma once

#include "Media/CachedByFile.h"
#include "Media/FilmstripLimits.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QSet>
#include <QSize>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

namespace oryn {

class JobContext;
class JobRegistry;
class Scheduler;

/// Filmstrip frames of video assets: one small picture every 2 s of each file,
/// kept in memory only. Assets of one file share its strip: it is extracted once,
/// and its pictures are kept once (they are implicitly shared).
///
/// Invariants: an id is in `cache()` exactly when it is in `byteCounts()` and, once,
/// in `accessOrder()` (oldest first); after every insertion the byte estimates add
/// up to at most `kMaxByteEstimate` unless nothing is left to drop. Reading the
/// cache does not change the order; only insertion does.
///
/// Threads: all state lives on the thread that owns the cache (the main thread).
/// Each extraction is a cancellable job of the job registry and its result hops
/// back; a cache destroyed meanwhile cancels its jobs and never sees their results.
///
/// Bounds: an extraction has a time budget on the scheduler's clock
/// (`kTimeBudgetMs`); once spent, the strip keeps the frames it has so far, so a
/// file that decodes very slowly (a long file with one key frame) still ends. A
/// load that every view showing its asset has stopped showing is cancelled and
/// leaves no entry (a later load starts again); the extraction itself stops once
/// no asset of its file waits for it.
class ThumbnailCache : public QObject {
    Q_OBJECT
public:
    /// Decodes the filmstrip of one file (runs on a worker thread).
    using Extractor = std::function<std::optional<QList<QImage>>(const QUrl&)>;
    /// The same, told when to stop: cancelled or over its budget.
    using LimitedExtractor = std::function<std::optional<QList<QImage>>(const QUrl&, const FilmstripLimits&)>;

    static constexpr QSize kTileSize{80, 45};
    static constexpr double kFrameInterval = 2.0;
    static constexpr qint64 kMaxByteEstimate = 150'000'000;
    /// The longest one file's filmstrip may take before it shows what it has.
    static constexpr qint64 kTimeBudgetMs = 15'000;

    explicit ThumbnailCache(QObject* parent = nullptr);
    /// A cache whose extraction is `extractor` instead of decoding files.
    explicit ThumbnailCache(Extractor extractor, QObject* parent = nullptr);
    /// A cache whose extractions run as jobs of `jobs`, timed by `clock`'s now().
    ThumbnailCache(LimitedExtractor extractor, JobRegistry& jobs, Scheduler& clock, QObject* parent = nullptr);
    ~ThumbnailCache() override;

    const QHash<QString, QList<QImage>>& cache() const { return m_cache; }
    const QSet<QString>& loading() const { return m_loading; }
    const QStringList& accessOrder() const { return m_accessOrder; }
    const QHash<QString, qint64>& byteCounts() const { return m_byteCounts; }

    /// Starts one background extraction unless the id is cached or loading. An asset
    /// of a file whose strip is loading or cached for another asset takes that strip
    /// (on a later turn) instead.
    void load(const QString& assetID, const QUrl& url);
    /// Stops the extraction of one asset, if it is loading; it leaves no entry.
    void cancel(const QString& assetID);
    /// Stops every extraction (the project is closing).
    void cancelAll();
    /// What `viewer` shows now. An asset that was shown by some view and is shown by
    /// none any more stops loading; assets no view has reported (loaded ahead) are left
    /// alone. A viewer that is destroyed shows nothing.
    void setVisibleAssets(const QObject* viewer, const QSet<QString>& assetIDs);

    /// The filmstrip of one file: a frame every `frameInterval` seconds from 0 while
    /// below the duration, fitted into twice `tileSize`, upright, each taken within
    /// half an interval of its time. Frames that fail are left out; nothing when the
    /// file has no duration or no frame decodes.
    /// `limits` stop it early: cancelled, it gives nothing; over its budget, the frames so far.
    static std::optional<QList<QImage>> extract(const QUrl& url, QSize tileSize, double frameInterval,
                                                const FilmstripLimits& limits = {});

    /// Puts freshly made `frames` of an asset into every cache alive now (each open
    /// window's), in place of what they held or were loading for it. Main thread.
    static void refreshEverywhere(const QString& assetID, const QList<QImage>& frames);

    /// 0, interval, 2 × interval, … while below `seconds`; 0 always.
    static QList<double> requestTimes(double seconds, double interval);

Q_SIGNALS:
    void cacheChanged();
    void loadingChanged();

private:
    void insert(const QString& assetID, const QList<QImage>& frames);
    /// Ends the load of `assetID` made by `context` (nothing if it was cancelled or
    /// replaced meanwhile), storing `frames` unless the load was cancelled.
    void finish(const QString& assetID, const std::shared_ptr<JobContext>& context,
                const std::optional<QList<QImage>>& frames);
    /// The strip cached for some asset of `url`, if any.
    const QList<QImage>* stripOf(const QUrl& url) const;
    void touch(const QString& assetID);
    void evictIfNeeded();

    void stopUnlessVisible(const QSet<QString>& candidates);

    LimitedExtractor m_extractor;
    JobRegistry& m_jobs;
    Scheduler& m_clock;
    /// The load each loading asset waits for; assets of one file wait for one job.
    QHash<QString, std::shared_ptr<JobContext>> m_running;
    /// The job extracting each file.
    QHash<QUrl, std::shared_ptr<JobContext>> m_runningByFile;
    /// The file of each asset loading or cached.
    CachedByFile m_fileOf;
    QHash<const QObject*, QSet<QString>> m_visible;
    QHash<QString, QList<QImage>> m_cache;
    QSet<QString> m_loading;
    QStringList m_accessOrder;
    QHash<QString, qint64> m_byteCounts;
};

} // namespace oryn
