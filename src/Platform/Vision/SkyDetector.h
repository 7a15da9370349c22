#pragma once

#include <QImage>

namespace oryn {

/// Finds the sky in one picture: the region connected to the top edge of bright,
/// low-texture pixels of sky hues (blue to cyan, pale overcast grey, and the warm
/// hues of a sunset), found by a flood fill on a reduced picture, with its edge
/// refined by a guided filter on the picture itself.
///
/// Pure and thread-safe; works on any picture size, a single pixel row included.
namespace SkyDetector {

/// The reduced picture's width (its height keeps the aspect, at least 1).
inline constexpr int kWorkingWidth = 160;

struct Found {
    /// 0 no sky … 255 sky, at the reduced size (Grayscale8); null for an empty picture.
    QImage mask;
    /// The flood-filled sky before its edge is refined: 0 or 255, same size as `mask`.
    QImage hard;
    /// The share of the top tenth of the picture that is sky (0…1).
    double topCoverage = 0;
    /// The share of the whole picture that is sky (0…1).
    double area = 0;
};

Found find(const QImage& picture, int workingWidth = kWorkingWidth);
/// Intersection over union of two masks' sky (mask ≥ 128); 1 when both are empty.
double overlap(const QImage& a, const QImage& b);

} // namespace SkyDetector

} // namespace oryn
