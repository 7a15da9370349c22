/*
 * Answers the still-picture searches by passing each to its detector and bringing the results into
 * one observation type. Rectangles and text come back as the detector gives them; people and
 * salient regions are repacked one by one, in the detector's order. The methods keep nothing
 * between calls.
 */
#include "Platform/Vision/VisionRequests.h"

#include "Platform/Vision/RectangleDetection.h"
#include "Platform/Vision/SalientRegions.h"
#include "Platform/Vision/SubjectDetector.h"
#include "Platform/Vision/TextRecognition.h"

#include <QImage>

namespace oryn {

namespace {

constexpr QSize kPeopleFrame{320, 180};

} // namespace

QList<VisionObservation> VisionRequests::rectangles(const QImage& picture, const RectangleSearch& search) const
{
    return RectangleDetection::find(picture, search);
}

QList<VisionObservation> VisionRequests::text(const QImage& picture) const
{
    return TextRecognition::find(picture);
}

QList<VisionObservation> VisionRequests::people(const QImage& picture) const
{
    // The people detectors are tuned for frames of 320 × 180 (HOG looks at them
    // upscaled); larger frames are brought down to that first.
    const QImage looked = picture.width() > kPeopleFrame.width() || picture.height() > kPeopleFrame.height()
        ? picture.scaled(kPeopleFrame, Qt::KeepAspectRatio, Qt::SmoothTransformation)
        : picture;
    // A 1920 × 1080 picture is searched at 320 × 180, a 1080 × 1920 one at about 101 × 180. The
    // boxes are fractions of the picture and the aspect ratio is kept, so they need no scaling
    // back.
    QList<VisionObservation> out;
    for (const DetectedSubject& person : SubjectDetector::shared()->detect(looked, SubjectDetector::people).people)
        out.append({person.box, person.confidence, {}});
    return out;
}

QList<VisionObservation> VisionRequests::salientObjects(const QImage& picture) const
{
    QList<VisionObservation> out;
    for (const QRectF& box : SalientRegions::find(picture))
        out.append({box, 1.0, {}});
    return out;
}

std::shared_ptr<const VisionRequests> VisionRequests::shared()
{
    static const auto requests = std::make_shared<const VisionRequests>();
    return requests;
}

} // namespace oryn
