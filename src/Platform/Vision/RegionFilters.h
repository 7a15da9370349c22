#pragma once

#include <QRect>

class QImage;

namespace oryn {

/// Filters that hide one rectangle of a picture, as a tracked face or licence
/// plate is hidden: each works on the rectangle alone, as if it were cut out,
/// filtered and laid back (edges repeat the rectangle's own border pixels, never
/// the picture around it). The rectangle is cut to the picture; nothing happens
/// when nothing of it is left. The picture keeps its format when it is 32-bit
/// RGB (premultiplied or not); other formats become 32-bit RGB.
namespace RegionFilters {

/// A Gaussian blur of standard deviation `sigma` pixels (capped at 200).
void gaussianBlur(QImage& picture, const QRect& region, double sigma);
/// Blocks of `cell` × `cell` pixels from the rectangle's top-left corner, each the
/// average of the pixels it covers (a last, narrower block takes what is left).
void mosaic(QImage& picture, const QRect& region, int cell);

} // namespace RegionFilters

} // namespace oryn
