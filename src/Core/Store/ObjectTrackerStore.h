#pragma once

#include "Core/Models/Video/TrackingTarget.h"
#include "Platform/Vision/ObjectTrackingError.h"

#include <QFuture>
#include <QList>
#include <QObject>
#include <QRectF>
#include <QString>

#include <atomic>
#include <expected>
#include <functional>
#include <memory>
#include <optional>

namespace oryn {

class JobContext;
class JobRegistry;

/// The targets of one tracking session and the run that follows the selected one
/// through a clip's media.
///
/// With a media file the run decodes the file's pictures on a worker of the job
/// registry and follows the target with the platform's object tracker
/// (ObjectTracking::track, at most 180 frames); progress comes back to the
/// GUI thread as it goes. Without a file nothing is tracked: the run ends at
/// once with no path and `noMediaMessage()` as its failure; a file that gives no
/// picture ends with ClipPictureSampler::unreadableMessage().
///
/// The store lives on the GUI thread; its state changes there only, and the path
/// is written in one assignment when the run ends, to the target found again by
/// its id (a target removed meanwhile gets nothing). cancel() stops a run early:
/// it then ends with the points tracked so far. A run that cannot start on its
/// first picture ends with no path and `failureMessage()` saying so.
class ObjectTrackerStore : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kMaxEstimatedPoints = 120;

    explicit ObjectTrackerStore(JobRegistry& jobs, QObject* parent = nullptr);
    ~ObjectTrackerStore() override;

    const QList<TrackingTarget>& targets() const { return m_targets; }
    bool isTracking() const { return m_isTracking; }
    /// 0 to 1 during a run; keeps the last run's value after it.
    double trackingProgress() const { return m_progress; }
    const std::optional<QString>& selectedTargetID() const { return m_selectedTargetID; }
    std::optional<TrackingTarget> selectedTarget() const;
    /// Why the last run found no path (the tracker could not start from its first
    /// picture); none after a run that tracked, and while a run goes on.
    const std::optional<QString>& failureMessage() const { return m_failureMessage; }

    /// Appends a target (fresh id, colour "yellow", no path) and selects it.
    void addTarget(const QString& label, const QRectF& box, qint64 frame);
    /// Removes every target with the id; a removed selection moves to the first target left.
    void removeTarget(const QString& id);
    /// Selects the first target with the id; an id no target has changes nothing.
    void selectTarget(const QString& id);
    /// The overlay and its radius of the first target with the id (the radius held
    /// between 5 and 50; a value that is not a number changes nothing).
    void setOverlayMode(const QString& id, TrackingOverlayMode mode);
    void setBlurRadius(const QString& id, double radius);

    /// Tracks the selected target through `frameCount` frames from its
    /// `currentFrame` (frames of the media file at `fps`). The future finishes on
    /// the GUI thread once the path is stored; at once when nothing is selected
    /// or a run is already going.
    QFuture<void> track(const std::optional<QString>& mediaPath, double fps, qint64 frameCount);
    /// Asks a running run to stop.
    void cancel();
    /// Why a run without a media file tracks nothing.
    static QString noMediaMessage();

    /// A path guessed without pictures, never to be shown as tracked: n = min(frameCount, 120)
    /// points from `startFrame`, moving at most 0.04 across and 0.02 down from the
    /// start box, with a confidence falling from 0.85 towards 0.65.
    static QList<TrackPoint> estimatePath(const QRectF& box, qint64 startFrame, qint64 frameCount);

    /// Follows `box` through the pictures of the media file at `path` (frame f is
    /// the picture at f ÷ `fps` seconds, `fps` raised to 1 when it is 1 or less),
    /// decoded at most 640 × 360, with the platform's object tracker (see
    /// ObjectTracking::track). A file that cannot be opened gives no points; a start
    /// box the tracker cannot use on the first picture gives the error.
    /// Blocks while it decodes: call it off the GUI thread.
    static std::expected<QList<TrackPoint>, ObjectTrackingError>
    trackInFile(const QString& path, const QRectF& box, qint64 startFrame, double fps, qint64 frameCount,
                const std::function<void(double)>& progress = {}, const std::atomic<bool>* cancel = nullptr);

Q_SIGNALS:
    void changed();

private:
    void finish(const QString& targetID, QList<TrackPoint> points, std::optional<QString> failure = std::nullopt);
    void setProgress(quint64 run, double fraction);

    JobRegistry& m_jobs;
    QList<TrackingTarget> m_targets;
    std::optional<QString> m_selectedTargetID;
    std::optional<QString> m_failureMessage;
    bool m_isTracking = false;
    double m_progress = 0;
    quint64 m_run = 0;
    std::shared_ptr<JobContext> m_running;
};

} // namespace oryn
