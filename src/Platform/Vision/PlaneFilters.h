#pragma once

#include <functional>
#include <memory>

namespace cv {
class Mat;
}

namespace oryn {

/// Resampling and smoothing of single 8-bit planes (CV_8U), as the denoiser needs
/// them: each runs on the calling thread alone, row by row in vector code, so a
/// frame costs the same whatever else the machine runs, and gives the same levels
/// on any processor. `out` is (re)made at the size it needs and never aliases the
/// input.
namespace PlaneFilters {

/// `plane` halved each way, sizes rounded up: each pixel the rounded mean of a 2×2
/// block (a last odd row or column averages the pixels it has).
void halve(const cv::Mat& plane, cv::Mat& out);

/// `plane` reduced 2^`scale` times each way, sizes rounded down: each pixel the
/// rounded mean of its block.
void reduce(const cv::Mat& plane, int scale, cv::Mat& out);

/// Row `y` of `half` doubled each way, into `out` (`width` pixels: twice its width,
/// or one less): bilinear with the pixels' centres aligned, the border pixels
/// repeated outwards; `quarters` is working room for `half.cols` + 2 values.
void doubledRow(const cv::Mat& half, int y, int width, unsigned short* quarters, unsigned char* out);

/// A 16-bit plane (CV_16U) smoothed by the mean of each pixel's 3×3 neighbourhood,
/// rounded; past the borders the plane is mirrored. At least two pixels each way.
void mean3x3(const cv::Mat& plane, cv::Mat& out);

/// One row of the same from the rows `above`, `row` and `below` (`width` values each,
/// the plane's mirrored rows at its top and bottom), into `out`; `sums` is working
/// room for `width` + 2 values.
void mean3x3Row(const unsigned short* above, const unsigned short* row, const unsigned short* below, int width,
                unsigned* sums, unsigned short* out);

/// Planes of one size moved onto a picture along `flow` (CV_32FC2, at a smaller
/// scale, towards the planes' picture), into `out` (`count` of each). Each of the
/// flow's pixels stands for a block of the planes' pixels (block edges at
/// i · size / flow's size), which moves as one by that pixel's flow scaled to the
/// planes: bilinear sampling at one offset per block, rounded to sixteenths of a
/// pixel each way, the four weights in 8-bit fixed point; blocks that reach past the
/// planes' edges read their border pixels.
void moveBlocks(const cv::Mat& flow, const cv::Mat* const* planes, cv::Mat* const* out, int count);

/// The same planes moved the same way, a row of the flow's blocks at a time as
/// their rows are asked for, into working rows that hold the last four rows of
/// blocks made: each moved row is read while it is still in the processor's
/// caches, and no whole moved plane is written. Kept from one picture to the next.
class MovedRows {
public:
    MovedRows();
    ~MovedRows();
    MovedRows(MovedRows&&) noexcept;
    MovedRows& operator=(MovedRows&&) noexcept;

    /// For `count` (1 … 3) planes of one size moved along `flow` (which, and the
    /// planes, must outlive the rows read).
    void start(const cv::Mat& flow, const cv::Mat* const* planes, int count);

    /// Row `y` of plane `p`, moved; the rows of blocks up to its own are made on the
    /// way. It stays as it is until four rows of blocks (of at least one row each)
    /// past its own are made: rows are asked for from the top down, those of each
    /// moment within four rows of blocks.
    const unsigned char* row(int p, int y);

private:
    struct State;
    std::unique_ptr<State> d;
};

/// An edge-preserving (bilateral) smoothing: each pixel the weighted mean of the
/// pixels within `reach` of it (a disc), each weighed by exp(−r²/2σs² − d²/2σc²)
/// for its distance r and its difference d in levels; past the borders the plane
/// is mirrored. At least `reach` + 1 pixels each way; `padded` is a working picture
/// kept by the caller. `rowMade`, when given, is called with each row's index as
/// soon as that row of `out` is written (in order, top to bottom), so that the
/// next step can work on it while it is still in the processor's caches.
void bilateral(const cv::Mat& plane, int reach, double sigmaColour, double sigmaSpace, cv::Mat& padded, cv::Mat& out,
               const std::function<void(int)>& rowMade = {});

/// The same a row at a time: each row made into `row` (one row as wide as the
/// plane, remade as needed) and handed to `rowMade` with its index, top to bottom,
/// before the next row is made over it. For a next step that takes each row once:
/// no whole plane is written.
void bilateralRows(const cv::Mat& plane, int reach, double sigmaColour, double sigmaSpace, cv::Mat& padded,
                   cv::Mat& row, const std::function<void(int, unsigned char*)>& rowMade);

} // namespace PlaneFilters

} // namespace oryn
