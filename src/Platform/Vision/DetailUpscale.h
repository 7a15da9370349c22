#pragma once

#include <QSize>

class QImage;

namespace oryn {

/// Enlarging a small picture the way an upscaler does rather than a plain
/// resampling: Lanczos interpolation (8 × 8 taps), then the edges the enlargement
/// softened given back by an unsharp mask of σ = 0.5 + 0.25 × the factor (pixels of
/// the result), amount 0.6.
namespace DetailUpscale {

/// `picture` (any format; 32-bit RGB comes back) at `size`; the picture as it is
/// when `size` is empty or not larger than the picture in both directions.
QImage upscaled(const QImage& picture, QSize size);

} // namespace DetailUpscale

} // namespace oryn
