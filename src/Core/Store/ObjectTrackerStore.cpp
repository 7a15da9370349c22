/*
 * Manages tracking targets and runs at most one tracking job at a time. track() copies the
 * selected target, raises the run number and hands the decoding to a worker, which calls the
 * static trackInFile() and touches no member of the store. Progress and result travel back to the
 * store's thread, where setProgress() and the continuation compare their run number with the
 * current one before changing anything. A run that is accepted closes through finish(), whether it
 * has a path, a failure or no media file.
 */
#include "Core/Store/ObjectTrackerStore.h"

#include "Core/Engine/Analysis/ClipPictureSampler.h"
#include "Platform/Foundation/FutureThen.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Platform/Foundation/MainThreadContext.h"
#include "Platform/Foundation/Uuid.h"
#include "Platform/Media/VideoFrameGenerator.h"
#include "Platform/Vision/ObjectTracking.h"

#include <QLoggingCategory>
#include <QPointer>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace oryn {

namespace {

Q_LOGGING_CATEGORY(lcTracker, "oryn.tracker")

} // namespace

ObjectTrackerStore::ObjectTrackerStore(JobRegistry& jobs, QObject* parent)
    : QObject(parent)
    , m_jobs(jobs)
{
}

ObjectTrackerStore::~ObjectTrackerStore()
{
    // A run still decoding stops; its result finds no store and is dropped.
    cancel();
}

// Returns a copy, which lets track() work from a snapshot while the list changes.
std::optional<TrackingTarget> ObjectTrackerStore::selectedTarget() const
{
    if (!m_selectedTargetID)
        return std::nullopt;
    for (const TrackingTarget& t : m_targets)
        if (t.id == *m_selectedTargetID)
            return t;
    return std::nullopt;
}

void ObjectTrackerStore::addTarget(const QString& label, const QRectF& box, qint64 frame)
{
    TrackingTarget target;
    target.id = newUuidString();
    target.label = label;
    target.boundingBoxStart = box;
    target.currentFrame = frame;
    m_targets.append(target);
    m_selectedTargetID = target.id;
    Q_EMIT changed();
}

void ObjectTrackerStore::removeTarget(const QString& id)
{
    const qsizetype removed = m_targets.removeIf([&](const TrackingTarget& t) { return t.id == id; });
    if (removed == 0)
        return;
    // Removing a target that is not selected leaves the selection alone.
    if (m_selectedTargetID == id)
        m_selectedTargetID = m_targets.isEmpty() ? std::nullopt : std::optional<QString>(m_targets.first().id);
    Q_EMIT changed();
}

void ObjectTrackerStore::selectTarget(const QString& id)
{
    // Choosing the current target again, or an unknown id, returns without a signal.
    if (m_selectedTargetID == id
        || std::none_of(m_targets.cbegin(), m_targets.cend(), [&](const TrackingTarget& t) { return t.id == id; }))
        return;
    m_selectedTargetID = id;
    Q_EMIT changed();
}

void ObjectTrackerStore::setOverlayMode(const QString& id, TrackingOverlayMode mode)
{
    for (TrackingTarget& t : m_targets) {
        if (t.id != id)
            continue;
        if (t.overlayMode != mode) {
            t.overlayMode = mode;
            Q_EMIT changed();
        }
        return;
    }
}

void ObjectTrackerStore::setBlurRadius(const QString& id, double radius)
{
    // Tested before the clamp, which would let a NaN through and turn an infinity into 5 or 50.
    if (!std::isfinite(radius))
        return;
    // The held value is the one compared, so asking for 3 when the radius is already 5 changes and
    // signals nothing.
    const double held = std::clamp(radius, 5.0, 50.0);
    for (TrackingTarget& t : m_targets) {
        if (t.id != id)
            continue;
        if (t.blurRadius != held) {
            t.blurRadius = held;
            Q_EMIT changed();
        }
        return;
    }
}

QList<TrackPoint> ObjectTrackerStore::estimatePath(const QRectF& box, qint64 startFrame, qint64 frameCount)
{
    QList<TrackPoint> points;
    // A count of zero or less skips the loop and gives an empty path. For 300 frames n is 120; at
    // k = 60, t is 0.5, so x is the box's own x, y lies about 0.014 above the box's y, and the
    // confidence is 0.75. The corner is held between 0 and 0.85.
    const qint64 n = std::min(frameCount, kMaxEstimatedPoints);
    const QRectF b = box.normalized();
    for (qint64 k = 0; k < n; ++k) {
        const double t = double(k) / double(n);
        const double phi = std::numbers::pi * t;
        const double x = std::max(std::min(b.x() + 0.04 * std::sin(2 * phi), 0.85), 0.0);
        const double y = std::max(std::min(b.y() + 0.02 * std::cos(1.5 * phi), 0.85), 0.0);
        const double confidence = 0.65 + 0.2 * (1 - t);
        points.append({startFrame + k, QRectF(x, y, b.width(), b.height()), float(confidence)});
    }
    return points;
}

std::expected<QList<TrackPoint>, ObjectTrackingError>
ObjectTrackerStore::trackInFile(const QString& path, const QRectF& box, qint64 startFrame, double fps,
                                qint64 frameCount, const std::function<void(double)>& progress,
                                const std::atomic<bool>* cancel)
{
    // Also replaces a rate that is not finite. The value divides below, so it must not be zero: at
    // 25 fps, frame 50 is the picture at 2 s and the tolerance is 0.04 s.
    const double rate = std::isfinite(fps) && fps > 1 ? fps : 1.0;
    auto opened = VideoFrameGenerator::open(path);
    // A file that does not open is an empty success, not an error; track() turns the empty path
    // into the unreadable-file message.
    if (!opened) {
        qCInfo(lcTracker) << "no pictures to track in" << path;
        return QList<TrackPoint>();
    }
    std::unique_ptr<VideoFrameGenerator> generator = std::move(*opened);
    generator->setMaximumSize(ObjectTracking::kMaxPictureSize);
    // Exactly the picture on screen at the time, or the next one within a frame.
    generator->setTolerance(MediaTime::zero(), MediaTime::fromSeconds(1.0 / rate));
    const ObjectTracking::FrameSource frames = [&](qint64 f) -> std::optional<QImage> {
        auto image = generator->copyImage(MediaTime::fromSeconds(double(f) / rate));
        if (!image)
            return std::nullopt;
        return std::move(*image);
    };
    return ObjectTracking::track(frames, box, startFrame, frameCount, progress, cancel);
}

QFuture<void> ObjectTrackerStore::track(const std::optional<QString>& mediaPath, double fps, qint64 frameCount)
{
    const std::optional<TrackingTarget> target = selectedTarget();
    if (!target || m_isTracking)
        return QtFuture::makeReadyFuture();
    // Results and progress carry this number, so any that belong to another run are dropped.
    const quint64 run = ++m_run;
    m_isTracking = true;
    m_progress = 0;
    m_failureMessage.reset();
    // The old path goes first, so it is not taken for the new run's result while that run is
    // going.
    for (TrackingTarget& t : m_targets)
        if (t.id == target->id)
            t.paths.clear();
    Q_EMIT changed();

    if (!mediaPath) {
        // An invented path shown as tracked frames would be read as a measurement.
        finish(target->id, {}, noMediaMessage());
        return QtFuture::makeReadyFuture();
    }

    QPointer<ObjectTrackerStore> self(this);
    auto job = m_jobs.start([self, run, path = *mediaPath, box = target->boundingBoxStart, start = target->currentFrame,
                             fps, frameCount](JobContext& context) {
        const auto cancel = context.cancelFlag();
        return trackInFile(
            path, box, start, fps, frameCount,
            [&](double fraction) {
                context.setProgress(float(fraction));
                // The callback runs on the worker, so the value is queued to the store's thread
                // and the store is checked again there before use.
                QMetaObject::invokeMethod(
                    self.data(),
                    [self, run, fraction] {
                        if (self)
                            self->setProgress(run, fraction);
                    },
                    Qt::QueuedConnection);
            },
            cancel.get());
    });
    // Kept so that cancel() can reach the job, and so that the continuation can tell a stopped run
    // from an unreadable file.
    m_running = job.context();
    return FutureThen::onLater(job.future(), mainThreadContext(),
                               [this, self = QPointer(this), run, frameCount,
                                id = target->id](std::expected<QList<TrackPoint>, ObjectTrackingError> points) {
                                   // The pointer has to be tested first, because m_run is read
                                   // through the store itself.
                                   if (!self || run != m_run)
                                       return;
                                   // Read before the reset, which gives up the context. A run
                                   // stopped before its first point then ends with an empty path
                                   // and no failure message.
                                   const bool cancelled = m_running && m_running->isCancelled();
                                   m_running.reset();
                                   // No picture read and not stopped: the file is unreadable,
                                   // not a subject tracked through no frames.
                                   if (points && points->isEmpty() && frameCount > 0 && !cancelled)
                                       finish(id, {}, ClipPictureSampler::unreadableMessage());
                                   else if (points)
                                       finish(id, std::move(*points));
                                   else
                                       finish(id, {}, description(points.error()));
                               });
}

QString ObjectTrackerStore::noMediaMessage()
{
    return QStringLiteral("This clip has no media file to track.");
}

void ObjectTrackerStore::cancel()
{
    // This only asks. m_isTracking stays true until the continuation calls finish(), so track()
    // starts nothing new before then.
    if (m_running)
        m_running->cancel();
}

void ObjectTrackerStore::setProgress(quint64 run, double fraction)
{
    // Drops reports from an earlier run, those arriving after the run has ended, and repeats of
    // the same value.
    if (run != m_run || !m_isTracking || fraction == m_progress)
        return;
    m_progress = fraction;
    Q_EMIT changed();
}

void ObjectTrackerStore::finish(const QString& targetID, QList<TrackPoint> points, std::optional<QString> failure)
{
    // Assigned in every case, so a run that succeeds clears the message.
    m_failureMessage = std::move(failure);
    for (TrackingTarget& t : m_targets) {
        if (t.id == targetID) {
            t.paths = std::move(points);
            break;
        }
    }
    // Cleared before the signal, so a listener that calls track() in response is not turned away
    // as already running.
    m_isTracking = false;
    Q_EMIT changed();
}

} // namespace oryn
