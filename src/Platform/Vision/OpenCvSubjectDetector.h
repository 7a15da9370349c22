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
///   320×180 frame), over the pyramid of scales OpenCV's own multi-scale search
///   uses (steps of 1.05), grouped as it groups them; boxes of both detectors that
///   overlap by more than 0.3 of their union keep only the surer one.
///
/// The HOG pyramid is searched on the calling thread, level by level. OpenCV's own
/// multi-scale search gathers the levels' boxes and their margins from several
/// threads under two separate locks, so on a busy machine a margin now and then
/// lands beside another level's box (in 4 and 5 of 500 searches of two pictures of
/// people on a loaded machine, every window down to a margin of −1 counted), and
/// the grouped boxes and their confidences can change from run to run.
///
/// `PeopleSearch` says how. By default every fourth level is searched whole with a
/// threshold well below the detector's, and the levels between only around the
/// windows that came near it there: a person scores on neighbouring levels and
/// positions alike. Over 1,065 sample pictures this found who the whole search
/// finds in every one (two gained or lost a box of a group of several), at about a
/// quarter (patterns) to a half (pedestrians) of the whole search's time.
///
/// A cascade that cannot be loaded logs one warning; that kind then finds nobody.
class OpenCvSubjectDetector final : public SubjectDetector {
public:
    enum class PeopleSearch {
        /// Coarse levels whole, the others around what came near on them.
        aroundCandidates,
        /// Every window of every level: what OpenCV's multi-scale search finds.
        everyWindow,
    };

    /// The cascades from `cascadeFolder` (Debian's opencv-data folder by default).
    explicit OpenCvSubjectDetector(const QString& cascadeFolder = defaultCascadeFolder(),
                                   PeopleSearch search = PeopleSearch::aroundCandidates);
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
