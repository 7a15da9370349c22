/*
 * Enlarges a picture through OpenCV and sharpens it, copying rows from Qt's image into a matrix
 * and back.
 */
#include "Platform/Vision/DetailUpscale.h"

#include <QImage>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>

namespace oryn::DetailUpscale {

QImage upscaled(const QImage& picture, QSize size)
{
    // One side that does not grow is enough to hand the picture back in its own format.
    if (picture.isNull() || size.isEmpty() || size.width() <= picture.width() || size.height() <= picture.height())
        return picture;
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    cv::Mat source(rgb.height(), rgb.width(), CV_8UC3);
    for (int y = 0; y < rgb.height(); ++y)
        std::copy_n(rgb.constScanLine(y), size_t(rgb.width()) * 3, source.ptr<uchar>(y));
    cv::Mat large, soft, out;
    cv::resize(source, large, cv::Size(size.width(), size.height()), 0, 0, cv::INTER_LANCZOS4);
    const double factor = double(size.height()) / rgb.height();
    // The factor comes from the heights alone: 2 gives σ = 1, and from 8 upwards σ stays at 2.5.
    const double sigma = 0.5 + 0.25 * std::min(factor, 8.0);
    cv::GaussianBlur(large, soft, cv::Size(), sigma, sigma, cv::BORDER_REPLICATE);
    // The weights sum to 1, so flat areas keep their level.
    cv::addWeighted(large, 1.6, soft, -0.6, 0, out);
    QImage result(out.cols, out.rows, QImage::Format_RGB888);
    for (int y = 0; y < out.rows; ++y)
        std::copy_n(out.ptr<uchar>(y), size_t(out.cols) * 3, result.scanLine(y));
    return result.convertToFormat(QImage::Format_RGB32);
}

} // namespace oryn::DetailUpscale
