#pragma once

class QImage;

namespace oryn {

/// Measures of one still picture for creator-style analysis. Pure and safe on
/// any thread; a null picture measures as the neutral values.
namespace PictureMeasures {

/// Mean b* of the picture in CIE L*a*b* (D65): above 0 towards yellow (warm),
/// below towards blue (cool), 0 for grey.
double meanBStar(const QImage& picture);

/// Luma RMS contrast (the standard deviation of Rec. 709 luma on 0…1, scaled by
/// 2 so a half-black, half-white picture scores 1) combined half and half with
/// colourfulness (Hasler and Süsstrunk's M on 0…255, 100 and above scoring 1).
/// 0…1.
double contrastAndColourfulness(const QImage& picture);

/// Mean HSV saturation of the picture, 0 (grey) to 1 (pure colours).
double meanSaturation(const QImage& picture);

/// Luma spread: the standard deviation of Rec. 709 luma on 0…1, scaled by 2 so a
/// half-black, half-white picture scores 1. 0…1.
double lumaSpread(const QImage& picture);

/// The room a picture leaves for text: 1 minus the share of its pixels that
/// Canny (thresholds 50 and 150 on 8-bit luma) marks as edges. 0…1.
double calmness(const QImage& picture);

} // namespace PictureMeasures

} // namespace oryn
