#pragma once

#include <QPointF>

class QImage;

namespace oryn {

/// Undoes the skew a rolling shutter puts into moving pictures: a sensor read
/// line by line catches each line a little later, so a camera pan leans
/// vertical edges and a vertical move stretches or squashes the picture.
///
/// The picture is treated as taken all at once at the time of its middle line:
/// a line read a fraction u (0 first, 1 last) of the readout into the frame is
/// resampled from where the content stood when the middle line was read, that is
/// moved by the global motion per frame × readout × (u − 0.5). `readout` is the
/// share of a frame interval the sensor takes to read one picture (0 nothing to
/// undo, 1 a full interval).
namespace RollingShutterKernel {

enum class ScanOrder { topToBottom, bottomToTop, leftToRight, rightToLeft };

/// The global motion from `from` to `to` (two pictures of one size) in pixels of
/// those pictures, by phase correlation of their grey levels (at most 320 wide);
/// (0, 0) for pictures of other sizes or without texture.
QPointF globalMotion(const QImage& from, const QImage& to);

/// `picture` corrected for `motionPerFrame` (pixels per frame) and `readout`;
/// bicubic or bilinear resampling, edges repeated. The picture itself when there
/// is nothing to undo or a value is not a finite number.
QImage correct(const QImage& picture, QPointF motionPerFrame, double readout, ScanOrder order, bool bicubic);

} // namespace RollingShutterKernel

} // namespace oryn
