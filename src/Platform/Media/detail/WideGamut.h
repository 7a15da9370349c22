#pragma once
// Private to the media layer.

#include <QImage>

namespace oryn::media_detail {

/// The primaries a Rec. 709 picture is re-expressed in for a wider delivery space.
enum class WideGamut { displayP3, rec2020 };

/// Converts an 8-bit RGB32/ARGB32 picture from Rec. 709 primaries to `gamut` in
/// place, in linear light (the transfer curve stays BT.1886's 2.4 on both sides,
/// as Rec. 709, P3 for displays and Rec. 2020 at 10 bits share it). Alpha is kept.
/// Any thread; bands of rows on the calling thread only.
void convertFromRec709(QImage& picture, WideGamut gamut);

} // namespace oryn::media_detail
