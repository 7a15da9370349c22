#pragma once

#include <QtGlobal>

#include <array>
#include <vector>

class QImage;

namespace oryn {

/// A picture reduced to the mean colour of each cell of a grid laid over it, and the
/// spread of its brightness: what a measurement that looks at every frame of a file
/// (cut finding) compares, at a small fraction of the cost of a converted picture.
///
/// Reuse one across frames: measuring into it keeps its memory.
struct PictureCells {
    static constexpr int kLumaBins = 32;

    int columns = 0;
    int rows = 0;
    /// The mean R', G' and B' (0…1, as shown) of each cell, row by row, three per cell.
    std::vector<float> rgb;
    /// Bin k holds the share of the picture whose Rec. 709 luma lies in
    /// [k/32, (k+1)/32) (1.0 in the last bin); all zero for an empty picture.
    std::array<float, kLumaBins> lumaHistogram{};

    bool isNull() const { return columns <= 0 || rows <= 0 || rgb.size() != size_t(3 * columns * rows); }

    /// Measures an upright picture of any size: cell (c, r) holds the pixels whose
    /// x · columns / width is c and y · rows / height is r. False (and null cells)
    /// for a null picture or an empty grid.
    bool measure(const QImage& picture, int columns, int rows);
    /// Sizes the grid for `columns` × `rows` cells, all zero, without giving back
    /// memory; false for an empty grid.
    bool reset(int columns, int rows);
};

} // namespace oryn
