#pragma once

#include "Platform/Vision/RectangleSearch.h"
#include "Platform/Vision/VisionObservation.h"

#include <QList>

class QImage;

namespace oryn {

/// Quadrilaterals in a still picture, by a documented heuristic:
///
/// 1. The picture in grey, smoothed (Gaussian, 5 × 5), edges by Canny (50, 150),
///    dilated once so a shape's outline closes.
/// 2. The outer contours; each one's polygon by `approxPolyDP` with a tolerance of
///    2 % of its perimeter. A shape is kept when the polygon has four corners, is
///    convex and covers at least 0.1 % of the picture but not the whole frame.
/// 3. Confidence: the contour's area against the fitted quadrilateral's, the smaller
///    over the larger (a clean rectangle is close to 1, a ragged blob far below).
/// 4. Kept when the aspect ratio (RectangleSearch) lies in the bounds and the
///    confidence is at least the minimum; the surest first, at most
///    `maximumObservations`.
///
/// Thread-safe.
namespace RectangleDetection {

QList<VisionObservation> find(const QImage& picture, const RectangleSearch& search = {});

} // namespace RectangleDetection

} // namespace oryn
