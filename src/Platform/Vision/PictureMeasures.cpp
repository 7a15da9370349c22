#include "Platform/Vision/PictureMeasures.h"

#include <QImage>

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

namespace oryn::PictureMeasures {

namespace {

/// The picture as 8-bit RGB rows in an OpenCV matrix (a copy: QImage rows may be padded).
cv::Mat rgbMat(const QImage& picture)
{
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    cv::Mat mat(rgb.height(), rgb.width(), CV_8UC3);
    for (int y = 0; y < rgb.height(); ++y)
        std::copy_n(rgb.constScanLine(y), size_t(rgb.width()) * 3, mat.ptr<uchar>(y));
    return mat;
}

bool usable(const QImage& picture)
{
    return !picture.isNull() && picture.width() > 0 && picture.height() > 0
        && qint64(picture.width()) * picture.height() <= 64LL * 1024 * 1024;
}

} // namespace

double meanBStar(const QImage& picture)
{
    if (!usable(picture))
        return 0;
    cv::Mat rgb = rgbMat(picture);
    cv::Mat linear;
    rgb.convertTo(linear, CV_32FC3, 1.0 / 255.0);
    cv::Mat lab;
    cv::cvtColor(linear, lab, cv::COLOR_RGB2Lab);
    const cv::Scalar mean = cv::mean(lab);
    return std::isfinite(mean[2]) ? mean[2] : 0.0;
}

double contrastAndColourfulness(const QImage& picture)
{
    if (!usable(picture))
        return 0;
    const cv::Mat rgb = rgbMat(picture);
    double lumaSum = 0;
    double lumaSquares = 0;
    double rgSum = 0;
    double rgSquares = 0;
    double ybSum = 0;
    double ybSquares = 0;
    const double n = double(rgb.rows) * rgb.cols;
    for (int y = 0; y < rgb.rows; ++y) {
        const uchar* row = rgb.ptr<uchar>(y);
        for (int x = 0; x < rgb.cols; ++x) {
            const double r = row[3 * x];
            const double g = row[3 * x + 1];
            const double b = row[3 * x + 2];
            const double luma = (0.2126 * r + 0.7152 * g + 0.0722 * b) / 255.0;
            lumaSum += luma;
            lumaSquares += luma * luma;
            const double rg = r - g;
            const double yb = 0.5 * (r + g) - b;
            rgSum += rg;
            rgSquares += rg * rg;
            ybSum += yb;
            ybSquares += yb * yb;
        }
    }
    const auto deviation = [n](double sum, double squares) {
        const double mean = sum / n;
        return std::sqrt(std::max(squares / n - mean * mean, 0.0));
    };
    const double rms = std::min(2 * deviation(lumaSum, lumaSquares), 1.0);
    const double rgMean = rgSum / n;
    const double ybMean = ybSum / n;
    const double m =
        std::hypot(deviation(rgSum, rgSquares), deviation(ybSum, ybSquares)) + 0.3 * std::hypot(rgMean, ybMean);
    const double colourfulness = std::min(m / 100.0, 1.0);
    return std::clamp(0.5 * rms + 0.5 * colourfulness, 0.0, 1.0);
}

double meanSaturation(const QImage& picture)
{
    if (!usable(picture))
        return 0;
    cv::Mat hsv;
    cv::cvtColor(rgbMat(picture), hsv, cv::COLOR_RGB2HSV);
    const double mean = cv::mean(hsv)[1] / 255.0;
    return std::isfinite(mean) ? std::clamp(mean, 0.0, 1.0) : 0.0;
}

double lumaSpread(const QImage& picture)
{
    if (!usable(picture))
        return 0;
    cv::Mat rgb;
    rgbMat(picture).convertTo(rgb, CV_32FC3, 1.0 / 255.0);
    cv::Mat luma;
    // The weights in the RGB order of the matrix.
    const cv::Matx13f weights(0.2126f, 0.7152f, 0.0722f);
    cv::transform(rgb, luma, weights);
    cv::Scalar mean;
    cv::Scalar deviation;
    cv::meanStdDev(luma, mean, deviation);
    return std::isfinite(deviation[0]) ? std::clamp(2 * deviation[0], 0.0, 1.0) : 0.0;
}

double calmness(const QImage& picture)
{
    if (!usable(picture))
        return 1;
    const cv::Mat rgb = rgbMat(picture);
    cv::Mat grey;
    cv::cvtColor(rgb, grey, cv::COLOR_RGB2GRAY);
    cv::Mat edges;
    cv::Canny(grey, edges, 50, 150);
    const double share = double(cv::countNonZero(edges)) / (double(edges.rows) * edges.cols);
    return std::clamp(1 - share, 0.0, 1.0);
}

} // namespace oryn::PictureMeasures
