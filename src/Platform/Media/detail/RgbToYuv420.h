#pragma once
// Private to the media layer.

#include <QtGlobal>

#include <cstdint>

namespace oryn::media_detail {

/// Converts a full-range 32-bit RGB picture (QRgb pixels; alpha is ignored) to
/// 8-bit 4:2:0 BT.709 video range, the form the movie encoder writes. Each chroma
/// sample is the mean of its 2×2 pixels. `width` and `height` must be even.
/// Rounds to nearest; safe to call on any thread.
void rgb32ToYuv420(const uchar* rgb, qsizetype rgbStride, int width, int height, uint8_t* y, int yStride, uint8_t* cb,
                   int cbStride, uint8_t* cr, int crStride);

} // namespace oryn::media_detail
