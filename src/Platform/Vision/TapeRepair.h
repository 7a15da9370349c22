#pragma once

#include <QList>
#include <QPointF>

class QImage;

namespace oryn {

/// Repairs of the faults analogue tape leaves in a picture. Each takes a picture
/// (any format; 32-bit RGB comes back) and a strength from 0 (nothing done: the
/// picture comes back as it is) to 1 (strongest); a strength that is not a finite
/// number counts as 0. The repairs that look for a fault change nothing where they
/// find none, so a clean picture passes through them as it is.
///
/// Rows are compared with the median of the rows around them (four above, four
/// below, the picture's edge repeated): a vertical median keeps edges that run
/// across the picture, so a clean picture's rows stand as they are, while a row of
/// tape noise or a streak one row high stands out from it.
namespace TapeRepair {

/// Tracking lines and the head-switching band: rows whose median distance from
/// the vertical median (most of the row spoilt, not a stroke across part of it)
/// is well above the picture's usual (more than 1 + 3 × (1 −
/// strength) times the median row's, and above 4 levels of 255) are laid anew
/// from the nearest sound rows above and below, linearly between them.
QImage repairTrackingLines(const QImage& picture, double strength);

/// Dropouts: runs of at least three pixels along a row, near white (luma above
/// 200 of 255) or near black (below 40), that are brighter or darker than both
/// the median of their column and the pixels a row above and below by more than
/// (0.45 − 0.25 × strength) of full scale, are filled from the pixels around them
/// (OpenCV's `inpaint`, Telea's method).
QImage concealDropouts(const QImage& picture, double strength);

/// Line noise: each row's median offset from the vertical median (a row brighter
/// or darker than its neighbours along its whole length) is taken away, times the
/// strength; offsets within one level of 255 are left.
QImage cleanLines(const QImage& picture, double strength);

/// The picture sharpened (an unsharp mask of σ = 1.5 pixels, amount 1.5 × strength).
QImage sharpen(const QImage& picture, double strength);

/// Chroma noise: the colour (Cb and Cr of BT.601) smoothed by a Gaussian of
/// σ = 2.5 × strength pixels, the luma kept as it is.
QImage reduceChromaNoise(const QImage& picture, double strength);

/// Faded colour: the chroma smoothed as `reduceChromaNoise` does at half the
/// strength, then widened by 1 + strength about grey (the luma kept).
QImage recoverChroma(const QImage& picture, double strength);

/// Faded contrast: the luma stretched so that its 1st and 99th percentiles reach
/// black and white, mixed in by the strength; the chroma kept. A picture whose
/// luma already spans the range, or is nearly flat, is left as it is.
QImage recoverLuma(const QImage& picture, double strength);

/// How far `other` lies from `picture` (pictures of one size), in pixels, found by
/// phase correlation of their greys; (0, 0) when they differ in size.
QPointF offsetOf(const QImage& picture, const QImage& other);

/// The picture moved by `shift` pixels (bilinear, the edges repeated).
QImage shifted(const QImage& picture, QPointF shift);

} // namespace TapeRepair

} // namespace oryn
