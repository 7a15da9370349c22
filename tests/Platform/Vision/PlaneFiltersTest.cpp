#include "Platform/Vision/PlaneFilters.h"

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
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
    const Case cases[] = {
        {{4, 4}, 1, 20.0, 1.0}, {{9, 16}, 2, 32.0, 2.0}, {{31, 30}, 3, 12.0, 2.5}, {{24, 21}, 2, 60.0, 1.5}};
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

} // namespace
} // namespace oryn
