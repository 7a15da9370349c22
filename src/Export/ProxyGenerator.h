#pragma once

#include "Platform/Foundation/Job.h"

#include <QMutex>
#include <QSet>
#include <QSize>
#include <QString>

#include <functional>
#include <optional>

namespace oryn {

class JobRegistry;
struct MediaAsset;

/// Makes small stand-in copies of media (proxies) for smooth editing: a QuickTime
/// movie fitted inside 960 × 540, kept in one folder that every project shares
/// and named after the asset's id, so an asset finds the proxy made for it before
/// — as long as it still points at the same file: a marker beside each proxy
/// names its source, and a proxy of another source is made again.
///
/// The generator changes no document: the caller records the returned path on
/// the asset. It keeps the ids being worked on, so a second request for an asset
/// whose proxy is being made returns nothing at once. Proxies are written by the
/// timeline exporter, under a temporary name, so a failed or cancelled request
/// leaves no partial proxy behind.
///
/// Asset ids come from documents: an id that is not a plain file name (a
/// separator, "..", control characters, too long) is named by its digest instead,
/// so no id can place a proxy outside the folder.
///
/// Threading: `generate` may be called from any thread and returns at once; the
/// work runs as a job of the registry (which cancels and joins it at shutdown).
/// The progress callback is called from the job's thread.
class ProxyGenerator {
public:
    using Progress = std::function<void(double)>;

    /// Proxies go in `folder`; empty: "ORYN/Proxies" in the user's application
    /// support folder (the temporary folder when there is none). Jobs run on
    /// `jobs`, the application's registry when none.
    /// The kind of a proxy's job (`JobKey`; its owner is the asset's id).
    static constexpr QLatin1String kJobKind{"proxy"};

    explicit ProxyGenerator(QString folder = {}, JobRegistry* jobs = nullptr);

    static ProxyGenerator& shared();

    /// The proxy of `asset` (its `id` and `filePath`): the path of the proxy file,
    /// made now or found from before, or none when the source is missing, has no
    /// picture, cannot be read or the request was cancelled, or another request
    /// for the same id is running.
    Job<std::optional<QString>> generate(const MediaAsset& asset, Progress progress = {});
    bool isGenerating(const QString& assetID) const;
    /// The same, run on the calling thread (a pool thread: it decodes and encodes),
    /// reporting to and stopped by `context`; the encoder uses at most
    /// `encoderThreads` threads (0: its choice) at `speedPreset` (empty: the usual).
    std::optional<QString> generateNow(const MediaAsset& asset, JobContext& context, int encoderThreads = 0,
                                       const QString& speedPreset = {});

    const QString& folder() const { return m_folder; }
    /// Where the proxy of an asset id lives.
    QString proxyPath(const QString& assetID) const;
    /// The proxy picture size for a picture shown at `display`: fitted inside
    /// 960 × 540 with its aspect kept, both sides even and at least 2.
    static QSize proxySize(QSize display);

private:
    std::optional<QString> make(const QString& assetID, const QString& sourcePath, const Progress& progress,
                                JobContext& context, int encoderThreads = 0, const QString& speedPreset = {});

    QString m_folder;
    JobRegistry* m_jobs;
    mutable QMutex m_mutex;
    QSet<QString> m_inFlight;
};

} // namespace oryn
