#pragma once

#include "Platform/Vision/ObjectTrackingError.h"
#include "Platform/Vision/TrackPoint.h"

#include <QImage>
#include <QList>
#include <QRectF>
#include <QSize>
#include <QString>

#include <atomic>
#include <expected>
#include <functional>
#include <optional>

namespace oryn {

/// Follows one rectangle through the pictures of a media file with OpenCV's CSRT
/// tracker (discriminative correlation filter with channel and spatial
/// reliability), the way a user marks a subject and lets the editor find it in
/// every following frame.
namespace ObjectTracking {

/// A run never looks at more pictures than this, however long the clip.
constexpr qint64 kMaxTrackedFrames = 180;
/// Pictures are best handed over at most this large (aspect kept): enough detail
/// for the tracker, and a bounded cost per frame.
constexpr QSize kMaxPictureSize{640, 360};
/// The confidence of a point that holds the last box because tracking failed.
constexpr float kHeldConfidence = 0.25f;

/// The picture of frame f, or none when it cannot be had.
using FrameSource = std::function<std::optional<QImage>(qint64 frame)>;

/// Tracks `startBox` (normalised, top-left origin) from frame `startFrame` through
/// min(`frameCount`, kMaxTrackedFrames) frames of `frames`.
///
/// The first picture holds the start box (confidence 1). Each later picture gives
/// the tracker's box with a confidence measured as the normalised correlation of
/// the tracked patch with the subject as first marked; when the tracker loses the
/// subject the last box is held at kHeldConfidence. A frame without a picture adds
/// no point.
///
/// The start box is checked before any picture is looked at: a box holding a value
/// that is not a number fails at once; otherwise it is cut to the picture, and a box
/// with nothing left inside the picture fails too. When the tracker cannot learn the
/// subject from the first picture (OpenCV refuses the box or the picture), the run
/// ends there with `cannotStartHere` and no tracker is kept for later pictures.
///
/// `progress` (may be empty) receives (k + 1) ÷ n after each frame, on the calling
/// thread. `cancel` stops the run between frames; the points so far are returned.
/// Runs as long as the pictures take to make: call it off the GUI thread.
std::expected<QList<TrackPoint>, ObjectTrackingError> track(const FrameSource& frames, const QRectF& startBox,
                                                            qint64 startFrame, qint64 frameCount,
                                                            const std::function<void(double)>& progress = {},
                                                            const std::atomic<bool>* cancel = nullptr);

/// The start box cut to the unit square (a negative size counts as its absolute
/// value); none when it holds a value that is not a finite number or when nothing of
/// it lies inside the picture.
std::optional<QRectF> usableStartBox(const QRectF& box);

} // namespace ObjectTracking

} // namespace oryn
