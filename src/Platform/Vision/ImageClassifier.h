#pragma once

#include "Platform/Vision/ImageClassification.h"

#include <QList>
#include <QString>

#include <memory>

class QImage;

namespace oryn {

class SubjectDetector;

/// Labels for one picture from measurements OpenCV can make without a trained
/// model. The vocabulary is fixed; each label comes with a confidence in (0, 1]:
///
/// - "face": the surest frontal face of the subject detector, or 0.7 for a face
///   the profile cascade ("haarcascade_profileface.xml", either way round) finds.
/// - "person": the surest face or person of the subject detector (a face alone counts).
/// - "portrait": the tallest face covers at least a quarter of the picture's height;
///   0.5 plus that fraction, at most 1.
/// - "sky": pixels of the top half with a blue hue (OpenCV hue 90–130, saturation
///   ≥ 0.15, value ≥ 0.35) or near-white haze (saturation < 0.12, value ≥ 0.8),
///   when they cover more than 30 % of it and it is smooth (variance of its
///   Laplacian below 400); the confidence is that fraction.
/// - "vegetation": green pixels (hue 33–85, saturation ≥ 0.25, value ≥ 0.12) over
///   more than 15 % of the picture; 0.3 plus that fraction, at most 1.
/// - "water": blue pixels over more than 30 % of the bottom half while the bottom
///   half is darker than the top (a sky is lighter towards the horizon, water is
///   not); that fraction.
/// - "outdoor": 0.9 of the surest of sky, vegetation and water; "indoor" 0.5 when
///   none of them is found and the picture is not dark.
/// - "night": mean luma below 0.2 with lights (0.1 % to 15 % of the pixels above
///   0.75); "dark": mean luma below 0.15; "low_light": mean luma below 0.3.
/// - "blur": the variance of the Laplacian of the grey picture against that of the
///   picture at a quarter of its size: a sharp picture keeps its edges at full size
///   (ratio ≥ 0.12), a blurred one loses them. Pictures without structure at the
///   small size (variance below 30, such as a plain sky) get no verdict.
///
/// Labels are delivered surest first. Callers fit the picture to 224 × 224 first;
/// one larger than 1024 pixels is fitted to that. Thread-safe: one classifier may serve several threads.
class ImageClassifier {
public:
    /// Over `detector` (the process's subject detector when null) and the profile
    /// cascade in `cascadeFolder` (Debian's opencv-data folder when empty).
    explicit ImageClassifier(std::shared_ptr<const SubjectDetector> detector = nullptr,
                             const QString& cascadeFolder = QString());
    ~ImageClassifier();

    QList<ImageClassification> classify(const QImage& picture) const;

    /// The classifier of the process, made on first use.
    static std::shared_ptr<const ImageClassifier> shared();

private:
    struct State;
    std::unique_ptr<State> d;
};

} // namespace oryn
