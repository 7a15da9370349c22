#pragma once

#include "Platform/Vision/SubjectDetector.h"

#include <QString>

#include <memory>

namespace oryn {

/// Faces and people with OpenCV.
///
/// - Faces: the Haar cascade "haarcascade_frontalface_alt2.xml" (the default
///   frontal cascade adds false boxes on close-ups), run through detectMultiScale3,
///   whose level weight is the margin of the last stage over its threshold. The
///   weight w becomes a confidence by the logistic 1 / (1 + e^(−(w − 0.5) × 1.5)):
///   a box just past the threshold reads about 0.3, a weight of 2.5 about 0.95.
/// - People: the upper-body cascade (weights mapped the same way) and OpenCV's
///   built-in HOG people detector, whose SVM margin m maps by 1 / (1 + e^(−2m)).
///   HOG looks at the picture upscaled twice (its 64×128 window finds nobody in a
///   320×180 frame); boxes of both that overlap by more than 0.3 of their union
///   keep only the surer one.
///
/// A cascade that cannot be loaded logs one warning; that kind then finds nobody.
class OpenCvSubjectDetector final : public SubjectDetector {
public:
    /// The cascades from `cascadeFolder` (Debian's opencv-data folder by default).
    explicit OpenCvSubjectDetector(const QString& cascadeFolder = defaultCascadeFolder());
    ~OpenCvSubjectDetector() override;

    SubjectDetection detect(const QImage& picture, Kind kinds = facesAndPeople) const override;

    static QString defaultCascadeFolder();
    /// The face logistic above, for a level weight.
    static double faceConfidence(double levelWeight);

private:
    struct State;
    std::unique_ptr<State> d;
};

} // namespace oryn
