#pragma once

#include <cstdint>

namespace oryn {

/// The video denoiser's loops along rows of 8-bit planes, each in vector code for
/// AVX2 where the processor has it and plain code elsewhere: the same integer and
/// float operations either way, so the same levels on any processor.
namespace DenoiseRows {

/// A row of 32-bit RGB (0xffRRGGBB words) into its Y'CbCr planes: full-range BT.601
/// in 14-bit fixed point, each level rounded and clamped.
void planesOfRow(const std::uint32_t* rgb, int width, unsigned char* y, unsigned char* cb, unsigned char* cr);

/// The planes back into a row of opaque 32-bit RGB, the same way.
void rgbOfRow(const unsigned char* y, const unsigned char* cb, const unsigned char* cr, int width, std::uint32_t* rgb);

/// How a file's Y'CbCr code values make RGB: its matrix's coefficients and its
/// range, in 16-bit fixed point.
struct CodeMatrix {
    int luma = 0; ///< per level of Y' above the black level
    int black = 0; ///< the code value of black (16 in video range, 0 in full)
    int redCr = 0, greenCb = 0, greenCr = 0, blueCb = 0; ///< per level of Cb, Cr from 128

    /// The matrix with luma weights `kr` and `kb` (BT.601: 0.299, 0.114; BT.709:
    /// 0.2126, 0.0722; BT.2020: 0.2627, 0.0593), video range or full.
    static CodeMatrix of(double kr, double kb, bool fullRange);
};

/// A row of 8-bit code values (the chroma at full size) into opaque 32-bit RGB by
/// `m`, each level rounded and clamped.
void rgbOfCodeRow(const unsigned char* y, const unsigned char* cb, const unsigned char* cr, int width,
                  const CodeMatrix& m, std::uint32_t* rgb);

/// The rounded mean squared differences of a warped neighbour's luma and the
/// picture's over each 2×2 block of two rows (the same row twice at an odd
/// picture's last), into `out` (half the width, rounded up); a last odd column
/// averages the two pixels it has.
void squaredDifferencesHalved(const unsigned char* warpedTop, const unsigned char* warpedBottom,
                              const unsigned char* ownTop, const unsigned char* ownBottom, int width,
                              unsigned short* out);

/// Where the luma's gradient is strong, part of the unfiltered row `kept` (between
/// the rows `above` and `below`, the picture's mirrored rows at its top and bottom)
/// back into the filtered row: each pixel moves towards its unfiltered level by
/// min(|g| · (protect + recover) / 160, protect + recover, 1), g the 3×3 Sobel pair
/// (the picture mirrored past the row's ends). At least two pixels.
void keepEdges(const unsigned char* above, const unsigned char* kept, const unsigned char* below, int width,
               float protect, float recover, unsigned char* filtered);

} // namespace DenoiseRows

} // namespace oryn
