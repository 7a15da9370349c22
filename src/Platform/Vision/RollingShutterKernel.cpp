/*
 * Estimates how far the whole image shifts between two frames, and undoes the skew that such a
 * shift causes when a sensor reads its lines one after another. The estimate comes from phase
 * correlation on reduced grey copies and is scaled back to full-size pixels. The correction
 * resamples each line by an offset that grows with its distance from the middle line, which stays
 * in place. A failed or weak estimate is a zero motion, for which the correction returns its input
 * unchanged.
 */
#include "Platform/Vision/RollingShutterKernel.h"

#include <QImage>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

namespace oryn::RollingShutterKernel {

namespace {

constexpr int kMotionWidth = 320;

cv::Mat greyOf(const QImage& picture, double scale)
{
    const QImage small = scale < 1.0 ? picture.scaled(std::max(1, int(std::lround(picture.width() * scale))),
                                                      std::max(1, int(std::lround(picture.height() * scale))),
                                                      Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                     : picture;
    const QImage grey = small.convertToFormat(QImage::Format_Grayscale8);
    cv::Mat out;
    // The conversion copies into `out`, so the result stays valid once `grey` is gone.
    cv::Mat(grey.height(), grey.width(), CV_8UC1, const_cast<uchar*>(grey.constBits()), size_t(grey.bytesPerLine()))
        .convertTo(out, CV_64F);
    return out;
}

} // namespace

QPointF globalMotion(const QImage& from, const QImage& to)
{
    if (from.isNull() || to.isNull() || from.size() != to.size() || from.width() < 8 || from.height() < 8)
        return {};
    const double scale = std::min(1.0, double(kMotionWidth) / from.width());
    const cv::Mat a = greyOf(from, scale);
    const cv::Mat b = greyOf(to, scale);
    cv::Mat window;
    cv::createHanningWindow(window, a.size(), CV_64F);
    double response = 0;
    const cv::Point2d shift = cv::phaseCorrelate(a, b, window, &response);
    if (!std::isfinite(shift.x) || !std::isfinite(shift.y) || response < 0.02)
        return {};
    // Each axis has its own factor because the reduced sides are rounded separately: 1366 × 768
    // becomes 320 × 180, so x is multiplied by 4.26875 and y by about 4.2667.
    const double back = double(from.width()) / a.cols;
    return QPointF(shift.x * back, shift.y * double(from.height()) / a.rows);
}

QImage correct(const QImage& picture, QPointF motionPerFrame, double readout, ScanOrder order, bool bicubic)
{
    const double vx = motionPerFrame.x(), vy = motionPerFrame.y();
    if (picture.isNull() || !std::isfinite(vx) || !std::isfinite(vy) || !std::isfinite(readout) || readout <= 0
        || (vx == 0 && vy == 0))
        return picture;
    readout = std::min(readout, 1.0);
    QImage source = picture.format() == QImage::Format_ARGB32_Premultiplied || picture.format() == QImage::Format_RGB32
        ? picture
        : picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int w = source.width(), h = source.height();
    cv::Mat mapX(h, w, CV_32F), mapY(h, w, CV_32F);
    const bool byRows = order == ScanOrder::topToBottom || order == ScanOrder::bottomToTop;
    const bool reversed = order == ScanOrder::bottomToTop || order == ScanOrder::rightToLeft;
    const int lines = byRows ? h : w;
    for (int y = 0; y < h; ++y) {
        float* mx = mapX.ptr<float>(y);
        float* my = mapY.ptr<float>(y);
        for (int x = 0; x < w; ++x) {
            const int line = byRows ? y : x;
            // Runs from 0 at the first line to 1 at the last; a single line counts as the middle,
            // which avoids dividing by zero.
            double u = lines > 1 ? double(line) / double(lines - 1) : 0.5;
            if (reversed)
                u = 1.0 - u;
            const double lag = readout * (u - 0.5);
            // The maps hold the source position for each output pixel. With a motion of 20 across
            // and a readout of 0.5, the first line reads 5 pixels to the left, the last 5 to the
            // right.
            mx[x] = float(x + vx * lag);
            my[x] = float(y + vy * lag);
        }
    }
    QImage out(w, h, source.format());
    const cv::Mat in(h, w, CV_8UC4, const_cast<uchar*>(source.constBits()), size_t(source.bytesPerLine()));
    uchar* pixels = out.bits();
    // Already has the size and type remap() needs, so the result lands directly in `out`.
    cv::Mat dst(h, w, CV_8UC4, pixels, size_t(out.bytesPerLine()));
    cv::remap(in, dst, mapX, mapY, bicubic ? cv::INTER_CUBIC : cv::INTER_LINEAR, cv::BORDER_REPLICATE);
    return out;
}

} // namespace oryn::RollingShutterKernel
