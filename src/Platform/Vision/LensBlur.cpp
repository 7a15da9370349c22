/*
 * Three lens effects on a picture: a blur shaped by an aperture, colour fringes and a sideways
 * smear. Each turns the picture into float RGB from 0 to 1, works on it with OpenCV and converts
 * back to 32-bit RGB at the end. Between those steps levels may exceed 1, which the blur's
 * highlights rely on; clipping happens only in the conversion back.
 */
#include "Platform/Vision/LensBlur.h"

#include <QImage>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace oryn::LensBlur {

namespace {

// Limits the kernel to 25 × 25 pixels; a larger radius shrinks the picture instead of growing the
// kernel.
constexpr double kLargestKernel = 12; // pixels of radius worked at full scale

cv::Mat floatsOf(const QImage& picture)
{
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    cv::Mat bytes(rgb.height(), rgb.width(), CV_8UC3);
    for (int y = 0; y < rgb.height(); ++y)
        std::copy_n(rgb.constScanLine(y), size_t(rgb.width()) * 3, bytes.ptr<uchar>(y));
    cv::Mat out;
    bytes.convertTo(out, CV_32FC3, 1.0 / 255);
    return out;
}

QImage pictureOf(const cv::Mat& floats)
{
    cv::Mat bytes;
    floats.convertTo(bytes, CV_8UC3, 255); // saturates at 0 and 255
    QImage out(bytes.cols, bytes.rows, QImage::Format_RGB888);
    for (int y = 0; y < bytes.rows; ++y)
        std::copy_n(bytes.ptr<uchar>(y), size_t(bytes.cols) * 3, out.scanLine(y));
    return out.convertToFormat(QImage::Format_RGB32);
}

// The aperture's outline on the unit disc (y down), as polygon corners.
std::vector<cv::Point2d> outlineOf(Aperture aperture)
{
    std::vector<cv::Point2d> points;
    const double pi = std::numbers::pi;
    switch (aperture) {
    case Aperture::circle:
        for (int k = 0; k < 48; ++k)
            points.emplace_back(std::cos(2 * pi * k / 48), std::sin(2 * pi * k / 48));
        break;
    case Aperture::hexagon:
        for (int k = 0; k < 6; ++k)
            points.emplace_back(std::cos(pi * k / 3), std::sin(pi * k / 3));
        break;
    case Aperture::star:
        for (int k = 0; k < 10; ++k) {
            // Tips and notches alternate, ten corners for five points; the start at -π/2 puts the
            // first tip at the top, as y runs down.
            const double r = k % 2 == 0 ? 1.0 : 0.45;
            const double a = -pi / 2 + pi * k / 5;
            points.emplace_back(r * std::cos(a), r * std::sin(a));
        }
        break;
    case Aperture::heart:
        for (int k = 0; k < 64; ++k) {
            const double t = 2 * pi * k / 64;
            const double x = 16 * std::pow(std::sin(t), 3);
            const double y = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
            // The curve's own y runs up, hence the minus sign.
            points.emplace_back(x / 17, -y / 17 + 0.1);
        }
        break;
    }
    return points;
}

// The aperture's weights over a square of 2⌈radius⌉ + 1 pixels, summing to 1,
// its edges smoothed by drawing it four times finer first.
cv::Mat kernelOf(Aperture aperture, double radius)
{
    // Rounded up so the outline fits, and the odd side gives the kernel a centre pixel: a radius
    // of 2.3 gives 3 and a side of 7.
    const int half = int(std::ceil(radius));
    const int side = 2 * half + 1;
    constexpr int kFine = 4;
    cv::Mat fine = cv::Mat::zeros(side * kFine, side * kFine, CV_8UC1);
    const double centre = side * kFine / 2.0;
    std::vector<cv::Point> corners;
    for (const cv::Point2d& p : outlineOf(aperture))
        corners.emplace_back(int(std::lround(centre + p.x * radius * kFine)),
                             int(std::lround(centre + p.y * radius * kFine)));
    cv::fillPoly(fine, std::vector<std::vector<cv::Point>>{corners}, cv::Scalar(255), cv::LINE_AA);
    cv::Mat kernel;
    // Each kernel pixel becomes the mean of its 4 × 4 fine pixels, that is how much of it the
    // shape covers.
    cv::resize(fine, kernel, cv::Size(side, side), 0, 0, cv::INTER_AREA);
    kernel.convertTo(kernel, CV_32F);
    const double sum = cv::sum(kernel)[0];
    // A shape that covers nothing would divide by zero; a single weight of 1 leaves the picture as
    // it is instead.
    if (sum <= 0) {
        kernel = cv::Mat::zeros(1, 1, CV_32F);
        kernel.at<float>(0, 0) = 1;
        return kernel;
    }
    return kernel / sum;
}

} // namespace

Aperture apertureNamed(const QString& name)
{
    if (name == QLatin1String("Hexagon"))
        return Aperture::hexagon;
    if (name == QLatin1String("Star"))
        return Aperture::star;
    if (name == QLatin1String("Heart"))
        return Aperture::heart;
    // Any other name, an empty one or one in different case included, falls back to the circle.
    return Aperture::circle;
}

QImage blurred(const QImage& picture, double radius, Aperture aperture, bool highlights)
{
    if (picture.isNull() || !std::isfinite(radius) || radius < 0.5)
        return picture.isNull() ? picture : picture.convertToFormat(QImage::Format_RGB32);
    cv::Mat work = floatsOf(picture);
    const cv::Size size = work.size();
    const double limited = std::min(radius, 2000.0);
    double r = limited;
    if (limited > kLargestKernel) {
        // A radius of 48 gives k = 4: the picture is worked at a quarter of its size, where 12
        // pixels cover the same 48.
        const double k = limited / kLargestKernel;
        cv::resize(work, work, cv::Size(std::max(1, int(size.width / k)), std::max(1, int(size.height / k))), 0, 0,
                   cv::INTER_AREA);
        r = kLargestKernel;
    }
    // Has to come before the filter, so that bright spots outweigh their surroundings in the
    // average. The gain rises from 1 at a luma of 0.8 to 4 at 1; a luma of 0.9 gives 2.5.
    if (highlights) {
        for (int y = 0; y < work.rows; ++y) {
            auto* p = work.ptr<cv::Vec3f>(y);
            for (int x = 0; x < work.cols; ++x) {
                const float l = 0.299f * p[x][0] + 0.587f * p[x][1] + 0.114f * p[x][2];
                if (l > 0.8f)
                    p[x] *= 1 + 3 * std::min(1.0f, (l - 0.8f) / 0.2f);
            }
        }
    }
    cv::Mat spread;
    // Repeating the border pixels keeps the edges from darkening; -1 keeps the float depth and so
    // the levels above 1.
    cv::filter2D(work, spread, -1, kernelOf(aperture, r), cv::Point(-1, -1), 0, cv::BORDER_REPLICATE);
    if (spread.size() != size)
        cv::resize(spread, spread, size, 0, 0, cv::INTER_LINEAR);
    return pictureOf(spread);
}

QImage fringed(const QImage& picture, double pixels)
{
    // Unlike the other two effects, a shift too small to matter returns the picture without
    // converting its format.
    if (picture.isNull() || !std::isfinite(pixels) || std::abs(pixels) < 0.1)
        return picture;
    const cv::Mat work = floatsOf(picture);
    std::vector<cv::Mat> channels;
    cv::split(work, channels);
    const double cx = work.cols / 2.0, cy = work.rows / 2.0;
    const double halfDiagonal = std::max(1.0, std::hypot(cx, cy));
    // Keeps both scales between 0.75 and 1.25, whatever shift is asked for.
    const double amount = std::clamp(pixels, -halfDiagonal / 4, halfDiagonal / 4);
    // Red (0) and blue (2) are scaled in opposite directions while green stays. At 800 × 600 the
    // half diagonal is 500, so 5 pixels give 1.01 and 0.99, and the corners move by 5 pixels each
    // way.
    for (const auto& [channel, outward] : {std::pair{0, 1.0}, std::pair{2, -1.0}}) {
        const double s = 1 + outward * amount / halfDiagonal;
        // The last column holds the centre still: s · cx + cx · (1 - s) = cx.
        const cv::Mat scale = (cv::Mat_<double>(2, 3) << s, 0, cx * (1 - s), 0, s, cy * (1 - s));
        cv::warpAffine(channels[size_t(channel)], channels[size_t(channel)], scale, work.size(), cv::INTER_LINEAR,
                       cv::BORDER_REPLICATE);
    }
    cv::Mat out;
    cv::merge(channels, out);
    return pictureOf(out);
}

QImage smeared(const QImage& picture, double length)
{
    if (picture.isNull() || !std::isfinite(length) || length < 1.5)
        return picture.isNull() ? picture : picture.convertToFormat(QImage::Format_RGB32);
    const cv::Mat work = floatsOf(picture);
    cv::Mat out;
    // The length is rounded to whole pixels, 2.6 to 3, and goes no further than the picture's
    // width.
    const int taps = std::clamp(int(std::lround(length)), 1, std::max(1, work.cols));
    // The window is one row high, so rows do not mix.
    cv::blur(work, out, cv::Size(taps, 1), cv::Point(-1, -1), cv::BORDER_REPLICATE);
    return pictureOf(out);
}

} // namespace oryn::LensBlur
