#pragma once

#include "Platform/Vision/CameraMotionTuning.h"
#include "Platform/Vision/CameraTransform.h"

#include <QSize>

#include <memory>

class QImage;

namespace oryn {

/// Measures the camera's movement between successive pictures of one size with
/// libvidstab: fields of contrast are matched between a picture and the one before
/// it (the first one in tripod mode) and their shifts give one translation and
/// rotation per picture, as ffmpeg's vidstabdetect and vidstabtransform find them.
///
/// Pictures are read as their luma in video range (16 to 235), the plane ffmpeg's
/// filter reads. Not thread-safe: feed one detector from one thread, in order.
class CameraMotionDetector {
public:
    CameraMotionDetector(QSize size, CameraMotionTuning tuning = {});
    ~CameraMotionDetector();
    CameraMotionDetector(const CameraMotionDetector&) = delete;
    CameraMotionDetector& operator=(const CameraMotionDetector&) = delete;

    /// False when the size is too small to measure (under 32 pixels a side).
    bool isValid() const;
    QSize size() const { return m_size; }

    /// The motion of `picture` relative to the previous one (zero for the first);
    /// a picture of another size is scaled to the detector's first.
    CameraTransform add(const QImage& picture);

private:
    struct State;
    std::unique_ptr<State> d;
    QSize m_size;
};

} // namespace oryn
