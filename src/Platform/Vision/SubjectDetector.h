#pragma once

#include <QList>
#include <QRectF>

#include <memory>

class QImage;

namespace oryn {

/// One face or person found in a picture: its box in normalised coordinates
/// (0…1, origin top left) and how sure the detector is, from 0 to 1.
struct DetectedSubject {
    QRectF box;
    double confidence = 0;

    bool operator==(const DetectedSubject&) const = default;
};

/// Faces and people found in one picture, each list surest first (ties: the
/// larger box, then top to bottom, left to right), the same order on every run.
struct SubjectDetection {
    QList<DetectedSubject> faces;
    QList<DetectedSubject> people;

    bool operator==(const SubjectDetection&) const = default;
};

/// Finds faces and people in still pictures. Analyses that look for subjects
/// (the perception graph, smart reframing) take one, so tests can hand in a
/// detector with known answers.
///
/// Thread-safe: one detector may serve several threads at once.
class SubjectDetector {
public:
    enum Kind { faces = 1, people = 2, facesAndPeople = faces | people };

    virtual ~SubjectDetector() = default;
    /// What `kinds` asks for in `picture`; nothing for a null picture.
    virtual SubjectDetection detect(const QImage& picture, Kind kinds = facesAndPeople) const = 0;

    /// The detector of the process, made on first use (OpenCV's cascades and
    /// people detector; one that finds nobody when its data is not installed).
    static std::shared_ptr<const SubjectDetector> shared();
};

} // namespace oryn
