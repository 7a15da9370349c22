#pragma once

#include "Platform/Vision/SubjectDetector.h"

#include <QString>

#include <memory>

namespace oryn {

/// Faces and people with OpenCV.
///
/// - Faces: the Haar cascade "haarcascade_frontalface_alt2.xml" (the default
///   frontal cascade adds false boxes on close-ups), run through detectMultiScale3.
///   Its level weight is the sum of the cascade's last stage; the margin m by which
///   it passes that stage's threshold becomes a confidence by the logistic
///   1 / (1 + e^(−2(m − 0.5))): a box just past the threshold reads about 0.27, a
///   margin of 1.5 about 0.88 and one of 2.5 about 0.98 (faces in clear view pass
///   alt2's last stage by 0.8 to 2.5).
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
    /// The cascade logistic above, for a margin over the last stage's threshold.
    static double cascadeConfidence(double margin);

private:
    struct State;
    std::unique_ptr<State> d;
};

} // namespace oryn
