#pragma once

#include <QList>
#include <QRectF>

class QImage;

namespace oryn {

/// Where a picture draws the eye, for analyses that frame or describe a shot
/// without a face to go by (reframing, clip descriptions).
///
/// OpenCV's static saliency (fine-grained centre-surround contrast of the grey
/// levels, smoothed) gives a map of how much each place stands out; Otsu's threshold splits it into
/// salient and plain, and every connected salient region covering more than 1 %
/// of the picture is one result. Boxes are normalised (0…1, origin top left) and
/// ordered by how much saliency they hold, the strongest first.
///
/// Thread-safe; costs a few milliseconds for a 320 × 180 picture.
namespace SalientRegions {

/// The regions of `picture`; none for a null, tiny or featureless picture.
QList<QRectF> find(const QImage& picture);

} // namespace SalientRegions

} // namespace oryn
