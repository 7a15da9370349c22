#pragma once
// Private to the media layer.

#include <cstdint>

namespace oryn {
struct PictureCells;
}

namespace oryn::media_detail {

/// Cell means and the luma spread of an 8-bit planar Y'CbCr picture, straight from
/// its planes: no scaling, no conversion of pixels to RGB. Each cell's mean Y', Cb
/// and Cr is taken to R'G'B' once (the mean of a linear map is the map of the mean),
/// then clamped to 0…1. Large pictures are sampled on evenly spaced lines (at least
/// 16 lines of every cell of luma, 8 of chroma), every pixel of a sampled line
/// counted; the histogram reads at most about 256 pixels of a line.
///
/// Safe to call on any thread.
class YuvCells {
public:
    enum class Matrix { bt601, bt709, bt2020 };
    struct Planes {
        const uint8_t* luma = nullptr;
        const uint8_t* cb = nullptr;
        const uint8_t* cr = nullptr;
        int lumaStride = 0;
        int chromaStride = 0;
        int width = 0;
        int height = 0;
        /// log2 of the chroma subsampling across and down (1, 1 for 4:2:0).
        int chromaShiftX = 0;
        int chromaShiftY = 0;
        bool fullRange = false;
        Matrix matrix = Matrix::bt709;
    };

    /// Fills `into` with `columns` × `rows` cells of the picture (at most 64 across,
    /// 64 down and 1,024 in all); false (null cells) for an empty picture or a grid
    /// outside those bounds.
    static bool measure(const Planes& planes, int columns, int rows, PictureCells& into);
};

} // namespace oryn::media_detail
