#pragma once

#include "Core/Engine/Analysis/CameraMotionTrack.h"
#include "Core/Engine/Analysis/StabilizationPassSource.h"
#include "Platform/Vision/CameraPathOptions.h"

#include <QHash>
#include <QMutex>
#include <QObject>
#include <QSet>
#include <QString>

#include <atomic>
#include <deque>
#include <expected>
#include <functional>
#include <memory>
#include <optional>

namespace oryn {

class JobRegistry;

/// The camera motion of the clips being stabilised: one detection pass over the
/// part of a file a clip shows (every frame, through libvidstab), kept in memory
/// and in the render cache on disk under the file, its size and date, the range
/// and the detection options, so a clip is measured once however often it is drawn.
///
/// The viewer asks with `request`, which starts the pass as a job and returns at
/// once; `passFinished` then says the clip can be drawn steadied. The export asks
/// with `measureHere`, which measures on its own thread, or waits for the job
/// already running. A pass the viewer started is announced (`requestStarted`,
/// `requestProgressed`, `requestEnded`) so the window can show it, and `cancel`
/// stops it. The smoothed corrections for a set of path options are
/// worked out from the motions on demand and kept for the few options last used.
///
/// Bounded: a few tracks in memory, the cache folder trimmed to `kCacheBytes`
/// (oldest first). Thread-safe apart from construction; signals arrive on the
/// thread the object lives in (the GUI thread for `shared()`).
class StabilizationPasses : public QObject {
    Q_OBJECT
public:
    using Track = std::shared_ptr<const CameraMotionTrack>;
    using Corrections = std::shared_ptr<const QList<CameraTransform>>;
    using Progress = std::function<void(double)>;

    static constexpr qint64 kCacheBytes = qint64(256) << 20;
    /// The widest picture measured: larger sources are measured scaled down.
    static constexpr int kMeasureWidth = 1920;

    /// Passes run on `jobs`; the disk cache lives in `cacheFolder` (none: memory only).
    StabilizationPasses(JobRegistry& jobs, QString cacheFolder, QObject* parent = nullptr);
    ~StabilizationPasses() override;

    /// The application's: jobs on `JobRegistry::media()`, the cache under the
    /// application's render cache folder.
    static StabilizationPasses& shared();

    /// The finished pass of `source`, from memory or disk; null when there is none yet.
    Track find(const StabilizationPassSource& source);
    /// Starts the pass of `source` unless it is done, running, failed or stopped
    /// by `cancel`.
    void request(const StabilizationPassSource& source);
    /// Stops the pass `request` started for `source`. A stopped pass is not a
    /// failure: the clip is drawn as it is, as while it ran, and `request` leaves it
    /// alone (the viewer asks on every frame) until `allowStopped`. An export that
    /// waited for it measures the clip itself.
    void cancel(const StabilizationPassSource& source);
    /// Lets `request` start the passes `cancel` stopped again.
    void allowStopped();
    /// Whether `cancel` stopped the pass of `source` and `request` leaves it alone.
    bool isStopped(const StabilizationPassSource& source) const;
    /// Called on a pass's thread after each frame of a pass `request` started;
    /// tests hold a pass there. None by default.
    void setFrameGate(std::function<void()> gate);
    /// The progress of the running pass of `source` (0 to 1); none when none runs.
    std::optional<double> progress(const StabilizationPassSource& source) const;
    /// Why the pass of `source` found nothing (an unreadable file); none otherwise.
    std::optional<QString> failure(const StabilizationPassSource& source) const;
    /// The pass of `source`, measured on the calling thread unless it is known or
    /// running (then waited for); stops early when `cancelled` says so.
    std::expected<Track, QString> measureHere(const StabilizationPassSource& source,
                                              const std::function<bool()>& cancelled = {},
                                              const Progress& onProgress = {});
    /// The corrections of `track` for `options`.
    Corrections corrections(const Track& track, const CameraPathOptions& options);
    /// Forgets what is in memory (the disk cache stays).
    void forgetMemory();
    /// Keeps the disk cache in `folder` from now on (none: memory only).
    void setCacheFolder(const QString& folder);

    /// Measures `source` (no cache): every frame of its range, in order.
    static std::expected<CameraMotionTrack, QString>
    measure(const StabilizationPassSource& source, const std::function<bool()>& cancelled, const Progress& onProgress);

Q_SIGNALS:
    /// A pass ended (measured, failed or cancelled); `filePath` names its file.
    void passFinished(const QString& filePath);
    /// `request` started the pass of `source`.
    void requestStarted(const oryn::StabilizationPassSource& source);
    /// The pass `request` started moved on (in steps of at least a hundredth).
    void requestProgressed(const oryn::StabilizationPassSource& source, double fraction);
    /// The pass `request` started ended: measured, failed or cancelled.
    void requestEnded(const oryn::StabilizationPassSource& source);

private:
    struct Running;
    QString keyOf(const StabilizationPassSource& source) const;
    Track remember(const QString& key, Track track);
    Track fromDisk(const QString& key);
    void toDisk(const QString& key, const CameraMotionTrack& track);
    void announce(const QString& filePath);
    void post(std::function<void()> notice);
    QString cacheFolder() const;

    JobRegistry& m_jobs;
    QString m_folder;
    mutable QMutex m_mutex;
    std::deque<std::pair<QString, Track>> m_tracks;
    QHash<QString, std::shared_ptr<Running>> m_running;
    QSet<QString> m_stopped; ///< keys whose viewer pass was stopped by `cancel`
    std::function<void()> m_frameGate;
    QHash<QString, QString> m_failed; ///< key → message, so a bad file is not measured on every frame
    struct Smoothed {
        const CameraMotionTrack* track = nullptr;
        CameraPathOptions options;
        Corrections corrections;
        std::weak_ptr<const CameraMotionTrack> owner;
    };
    std::deque<Smoothed> m_smoothed;
};

} // namespace oryn
