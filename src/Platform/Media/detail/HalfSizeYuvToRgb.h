#pragma once
// Private to the media layer.

#include <QtGlobal>

#include <cstdint>

namespace oryn::media_detail {

/// One pass from an 8-bit 4:2:0 picture to 32-bit RGB (0xffRRGGBB) at exactly half
/// its width and height, for the viewer's half-size preview: each output pixel is
/// the mean of its 2×2 luma samples with the chroma sample that already sits at
/// that resolution, taken through the same YCbCr matrix and range as the general
/// converter (BT.601 or BT.709, limited or full range), rounded to nearest.
///
/// An AVX-512 or AVX2 build is picked at load where the processor has it, else
/// plain x86-64; all give the same pixels. Safe to call on any thread.
class HalfSizeYuvToRgb {
public:
    struct Planes {
        const uint8_t* luma = nullptr;
        int lumaStride = 0;
        /// Planar (yuv420p): the Cb and Cr planes, `chromaStep` 1. Interleaved
        /// (nv12): `cb` at the CbCr plane, `cr` one byte on, `chromaStep` 2.
        const uint8_t* cb = nullptr;
        const uint8_t* cr = nullptr;
        int cbStride = 0;
        int crStride = 0;
        int chromaStep = 1;
        bool bt709 = true;
        bool fullRange = false;
    };

    /// Writes `width` × `height` pixels at `out`, lines `outStride` bytes apart
    /// (exactly `width` pixels of each line are written). The planes hold at least
    /// 2·width × 2·height luma samples and width × height chroma samples.
    static void convert(const Planes& planes, int width, int height, uchar* out, qsizetype outStride);

    /// The same with the plain x86-64 build whatever the processor: for tests that
    /// hold the two builds to the same pixels.
    static void convertPortable(const Planes& planes, int width, int height, uchar* out, qsizetype outStride);
};

} // namespace oryn::media_detail
