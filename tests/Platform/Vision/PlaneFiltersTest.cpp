#include "Platform/Vision/PlaneFilters.h"

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace oryn {
namespace {

cv::Mat noise(int rows, int cols, int type, double low, double high, int seed)
{
    cv::Mat m(rows, cols, type);
    cv::RNG rng(static_cast<uint64>(seed));
    rng.fill(m, cv::RNG::UNIFORM, low, high);
    return m;
}

double largestDifference(const cv::Mat& a, const cv::Mat& b)
{
    double most = 0;
    cv::Mat wide;
    cv::absdiff(a, b, wide);
    cv::minMaxLoc(wide, nullptr, &most);
    return most;
}

// `half` doubled into `width` × `height`, row by row as the denoiser doubles it.
cv::Mat doubled(const cv::Mat& half, int width, int height)
{
    cv::Mat out(height, width, CV_8U);
    std::vector<ushort> quarters(std::size_t(half.cols) + 2);
    for (int y = 0; y < height; ++y)
        PlaneFilters::doubledRow(half, y, width, quarters.data(), out.ptr<uchar>(y));
    return out;
}

struct Size {
    int rows, cols;
};

// Even and odd sizes, the smallest the denoiser hands over among them.
const Size kSizes[] = {{4, 4}, {5, 7}, {9, 16}, {31, 30}, {135, 240}};

// The resamplings agree with OpenCV's own: 2×2 means exactly where OpenCV's area
// reduction averages whole blocks, a doubling and a reduction by blocks within a
// level of its bilinear and area ones, a 3×3 mean within a level of its box blur.
TEST(PlaneFilters, ResamplingAgreesWithOpenCVsOwn)
{
    for (const Size& s : kSizes) {
        SCOPED_TRACE(testing::Message() << s.rows << " × " << s.cols);
        const cv::Mat plane = noise(s.rows, s.cols, CV_8U, 0, 256, s.rows * 100 + s.cols);
        cv::Mat ours, theirs;
        PlaneFilters::halve(plane, ours);
        ASSERT_EQ(ours.rows, (s.rows + 1) / 2);
        ASSERT_EQ(ours.cols, (s.cols + 1) / 2);
        if (s.rows % 2 == 0 && s.cols % 2 == 0) {
            cv::resize(plane, theirs, ours.size(), 0, 0, cv::INTER_AREA);
            EXPECT_EQ(largestDifference(ours, theirs), 0) << "halved";
        }
        // An odd last row and column average what they have: the corner alone.
        if (s.rows % 2 != 0 && s.cols % 2 != 0) {
            EXPECT_EQ(ours.at<uchar>(ours.rows - 1, ours.cols - 1), plane.at<uchar>(s.rows - 1, s.cols - 1));
        }

        const cv::Mat half = noise((s.rows + 1) / 2, (s.cols + 1) / 2, CV_8U, 0, 256, s.cols);
        ours = doubled(half, 2 * half.cols, 2 * half.rows);
        cv::resize(half, theirs, ours.size(), 0, 0, cv::INTER_LINEAR);
        EXPECT_LE(largestDifference(ours, theirs), 1) << "doubled";
        ours = doubled(half, s.cols, s.rows);
        ASSERT_EQ(ours.size(), plane.size());
        EXPECT_LE(largestDifference(ours, theirs(cv::Rect(0, 0, s.cols, s.rows))), 1) << "doubled to an odd size";

        if (s.rows >= 8 && s.cols >= 8 && s.rows % 4 == 0 && s.cols % 4 == 0) {
            PlaneFilters::reduce(plane, 2, ours);
            cv::resize(plane, theirs, cv::Size(s.cols / 4, s.rows / 4), 0, 0, cv::INTER_AREA);
            EXPECT_LE(largestDifference(ours, theirs), 1) << "reduced four times";
        }

        const cv::Mat squares = noise(s.rows, s.cols, CV_16U, 0, 65026, s.rows);
        PlaneFilters::mean3x3(squares, ours);
        cv::blur(squares, theirs, cv::Size(3, 3));
        EXPECT_LE(largestDifference(ours, theirs), 1) << "3×3 mean";
    }
}

// A sharp edge keeps its step, noise on flat ground is smoothed, a constant plane
// stays as it is; the same wherever the plane's rows begin (every width, so the
// vector rows and their tails alike).
TEST(PlaneFilters, BilateralKeepsEdgesAndSmoothsNoise)
{
    for (int width : {9, 16, 21, 64}) {
        SCOPED_TRACE(testing::Message() << "width " << width);
        cv::Mat plane(24, width, CV_8U, cv::Scalar(40));
        plane.colRange(width / 2, width).setTo(220);
        const cv::Mat clean = plane.clone();
        cv::Mat grain = noise(24, width, CV_16S, -12, 13, width);
        cv::Mat noisy;
        plane.convertTo(noisy, CV_16S);
        noisy += grain;
        noisy.convertTo(noisy, CV_8U);
        cv::Mat padded, out;
        PlaneFilters::bilateral(noisy, 2, 32.0, 2.0, padded, out);
        ASSERT_EQ(out.size(), plane.size());
        const double before = cv::norm(noisy, clean, cv::NORM_L2), after = cv::norm(out, clean, cv::NORM_L2);
        EXPECT_LT(after, before * 0.7) << "the noise is smoothed";
        for (int y = 0; y < out.rows; ++y) {
            EXPECT_LT(std::abs(int(out.at<uchar>(y, width / 2 - 1)) - 40), 20) << "row " << y << ", dark side";
            EXPECT_LT(std::abs(int(out.at<uchar>(y, width / 2)) - 220), 20) << "row " << y << ", light side";
        }
        const cv::Mat flat(24, width, CV_8U, cv::Scalar(117));
        PlaneFilters::bilateral(flat, 3, 20.0, 2.0, padded, out);
        EXPECT_EQ(largestDifference(out, flat), 0) << "a constant plane";
    }
}

// The bilateral filter agrees, within a level, with the same sums worked out pixel
// by pixel in double precision straight from its definition (the disc of offsets,
// the biweight of each difference, the plane mirrored past its borders), on planes
// of several sizes, reaches and widths: rows read from the wrong place, at the
// borders or anywhere else, would be levels off.
TEST(PlaneFilters, BilateralAgreesWithItsDefinitionPixelByPixel)
{
    struct Case {
        Size size;
        int reach;
        double sigmaColour, sigmaSpace;
    };
    // Reach 1 (the four nearest pixels, each pair of them weighed once) on widths
    // that leave vector tails as well as the wider discs.
    const Case cases[] = {{{4, 4}, 1, 20.0, 1.0},   {{9, 16}, 2, 32.0, 2.0},  {{31, 30}, 3, 12.0, 2.5},
                          {{24, 21}, 2, 60.0, 1.5}, {{13, 37}, 1, 32.0, 2.0}, {{40, 19}, 1, 12.0, 1.0}};
    const auto mirrored = [](int i, int n) { return i < 0 ? -i : (i >= n ? 2 * n - 2 - i : i); };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size.rows << " × " << c.size.cols << ", reach " << c.reach);
        const cv::Mat plane = noise(c.size.rows, c.size.cols, CV_8U, 0, 256, c.size.rows * 7 + c.reach);
        cv::Mat padded, out;
        PlaneFilters::bilateral(plane, c.reach, c.sigmaColour, c.sigmaSpace, padded, out);
        ASSERT_EQ(out.size(), plane.size());
        const double perLevel = 1.0 / (4.0 * c.sigmaColour * c.sigmaColour);
        for (int y = 0; y < plane.rows; ++y)
            for (int x = 0; x < plane.cols; ++x) {
                const double centre = plane.at<uchar>(y, x);
                double sum = centre, total = 1.0;
                for (int dy = -c.reach; dy <= c.reach; ++dy)
                    for (int dx = -c.reach; dx <= c.reach; ++dx) {
                        if ((dx == 0 && dy == 0) || dx * dx + dy * dy > c.reach * c.reach)
                            continue;
                        const double v = plane.at<uchar>(mirrored(y + dy, plane.rows), mirrored(x + dx, plane.cols));
                        const double t = std::max(1.0 - (v - centre) * (v - centre) * perLevel, 0.0);
                        const double w = std::exp(-(dx * dx + dy * dy) / (2.0 * c.sigmaSpace * c.sigmaSpace)) * t * t;
                        sum += w * v;
                        total += w;
                    }
                ASSERT_LE(std::abs(int(out.at<uchar>(y, x)) - int(std::lround(sum / total))), 1)
                    << "pixel " << x << ", " << y;
            }
    }
}

// Planes moved by blocks agree exactly with bilinear sampling worked out pixel by
// pixel from the definition: each block's offset in sixteenths, the four 8-bit
// weights, the border pixels read past the edges. The cases cover 8- and 4-pixel
// blocks in one, two and three planes (each plane different, so a level from the
// wrong plane shows), blocks of uneven widths, runs of blocks that move alike,
// whole-pixel moves, moves far past the edges, an odd number of blocks in a row,
// rows of blocks one row tall or none, and planes that are windows into wider ones.
TEST(PlaneFilters, MovedBlocksAgreeWithBilinearSamplingOfEachBlock)
{
    struct Case {
        Size size; ///< of the planes
        Size flow;
        int planes;
        int offsets; ///< how many distinct offsets the blocks draw from (few make runs)
        int reach; ///< largest move, in pixels
        bool window;
    };
    const Case cases[] = {
        {{64, 64}, {8, 8}, 1, 1000, 3, false},  {{64, 72}, {8, 9}, 1, 3, 2, false},
        {{32, 36}, {8, 9}, 2, 1000, 2, false},  {{32, 36}, {8, 9}, 2, 2, 1, true},
        {{40, 48}, {5, 6}, 3, 1000, 3, false},  {{37, 45}, {5, 7}, 2, 1000, 2, false},
        {{48, 56}, {6, 7}, 1, 1000, 70, false}, {{48, 56}, {6, 7}, 1, 4, 0, true},
        {{20, 24}, {20, 6}, 2, 1000, 2, false}, {{10, 16}, {14, 2}, 1, 1000, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size.rows << " × " << c.size.cols << " in " << c.planes << " planes, flow "
                                        << c.flow.rows << " × " << c.flow.cols);
        const int rows = c.size.rows, cols = c.size.cols;
        const float sx = float(cols) / float(c.flow.cols) * 16.0f, sy = float(rows) / float(c.flow.rows) * 16.0f;
        // Offsets in sixteenths; the flow a quarter of a sixteenth off them, so that
        // rounding to the nearest sixteenth finds them whichever way it ties.
        cv::RNG rng(static_cast<uint64>(rows * 31 + cols + c.planes));
        std::vector<cv::Point> choices;
        for (int i = 0; i < std::min(c.offsets, 1000); ++i) {
            const int most = 16 * c.reach;
            choices.emplace_back(rng.uniform(-most, most + 1), rng.uniform(-most, most + 1));
            if (c.reach == 0)
                choices.back() = {16 * rng.uniform(-2, 3), 16 * rng.uniform(-2, 3)};
        }
        cv::Mat flow(c.flow.rows, c.flow.cols, CV_32FC2);
        std::vector<cv::Point> offsets;
        for (int by = 0; by < flow.rows; ++by)
            for (int bx = 0; bx < flow.cols; ++bx) {
                const cv::Point q = choices[std::size_t(rng.uniform(0, int(choices.size())))];
                offsets.push_back(q);
                flow.at<cv::Point2f>(by, bx) = {(float(q.x) + 0.25f) / sx, (float(q.y) + 0.25f) / sy};
            }
        std::vector<cv::Mat> wide, planes, moved(std::size_t(c.planes));
        std::vector<const cv::Mat*> in;
        std::vector<cv::Mat*> out;
        for (int p = 0; p < c.planes; ++p) {
            wide.push_back(noise(rows, cols + (c.window ? 11 : 0), CV_8U, 0, 256, rows + 13 * p));
            planes.push_back(c.window ? wide.back().colRange(5, 5 + cols) : wide.back());
        }
        for (int p = 0; p < c.planes; ++p) {
            in.push_back(&planes[std::size_t(p)]);
            out.push_back(&moved[std::size_t(p)]);
        }
        PlaneFilters::moveBlocks(flow, in.data(), out.data(), c.planes);
        for (int p = 0; p < c.planes; ++p) {
            const cv::Mat& plane = planes[std::size_t(p)];
            ASSERT_EQ(moved[std::size_t(p)].size(), plane.size());
            for (int y = 0; y < rows; ++y)
                for (int x = 0; x < cols; ++x) {
                    // The block holding the pixel: the first whose edges lie past it.
                    int b = 0, a = 0;
                    while ((b + 1) * rows / flow.rows <= y)
                        ++b;
                    while ((a + 1) * cols / flow.cols <= x)
                        ++a;
                    const cv::Point q = offsets[std::size_t(b * flow.cols + a)];
                    const int ix = int(std::floor(q.x / 16.0)), iy = int(std::floor(q.y / 16.0));
                    const int fx = q.x - 16 * ix, fy = q.y - 16 * iy;
                    const auto at = [&](int yy, int xx) {
                        return int(plane.at<uchar>(std::clamp(yy, 0, rows - 1), std::clamp(xx, 0, cols - 1)));
                    };
                    const int expected =
                        ((16 - fx) * (16 - fy) * at(y + iy, x + ix) + fx * (16 - fy) * at(y + iy, x + ix + 1)
                         + (16 - fx) * fy * at(y + iy + 1, x + ix) + fx * fy * at(y + iy + 1, x + ix + 1) + 128)
                        >> 8;
                    ASSERT_EQ(int(moved[std::size_t(p)].at<uchar>(y, x)), expected)
                        << "plane " << p << ", pixel " << x << ", " << y << ", offset " << q.x << ", " << q.y;
                }
        }
        // Made a row of blocks at a time as the rows are asked for, the same levels:
        // each pair of rows asked after the pair below it, as the denoiser reads them.
        PlaneFilters::MovedRows rowsAsked;
        rowsAsked.start(flow, in.data(), c.planes);
        const auto sameRow = [&](int y) {
            for (int p = 0; p < c.planes; ++p)
                ASSERT_EQ(std::memcmp(rowsAsked.row(p, y), moved[std::size_t(p)].ptr<uchar>(y), std::size_t(cols)), 0)
                    << "plane " << p << ", row " << y;
        };
        for (int y = 0; y < rows; y += 2) {
            for (int r = y + 2; r < std::min(y + 4, rows); ++r)
                ASSERT_NO_FATAL_FAILURE(sameRow(r));
            for (int r = y; r < std::min(y + 2, rows); ++r)
                ASSERT_NO_FATAL_FAILURE(sameRow(r));
        }
    }
}

} // namespace
} // namespace oryn
