#pragma once

#include "Platform/Vision/RectangleSearch.h"
#include "Platform/Vision/VisionObservation.h"

#include <QList>

#include <memory>

class QImage;

namespace oryn {

/// The still-picture detectors the clip vision tools run: rectangles, text, people
/// and salient objects, each answering in its own order with normalised boxes and
/// confidences from 0 to 1. Tools take one, so tests can hand in known answers.
///
/// The default ones: RectangleDetection, TextRecognition, the SubjectDetector's
/// people (HOG and upper-body cascade,
/// on the picture brought down to fit 320 × 180, the size they are tuned for) and SalientRegions (salient objects get
/// confidence 1).
///
/// Thread-safe: one instance may serve several threads at once.
class VisionRequests {
public:
    virtual ~VisionRequests() = default;

    virtual QList<VisionObservation> rectangles(const QImage& picture, const RectangleSearch& search) const;
    virtual QList<VisionObservation> text(const QImage& picture) const;
    virtual QList<VisionObservation> people(const QImage& picture) const;
    virtual QList<VisionObservation> salientObjects(const QImage& picture) const;

    /// The process's detectors.
    static std::shared_ptr<const VisionRequests> shared();
};

} // namespace oryn
