/*
 * Reduces a picture to a small square of grey bytes, working in floats so that levels are rounded
 * once, after the averaging.
 */
#include "Platform/Vision/GreySignature.h"

#include <QImage>

#include <opencv2/imgproc.hpp>

#include <cmath>

namespace oryn::GreySignature {

QByteArray fromImage(const QImage& image, int side)
{
    // The upper limit keeps the result at 16 MiB or less (4096 × 4096 bytes).
    if (image.isNull() || side <= 0 || side > 4096)
        return {};
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    if (rgb.isNull())
        return {};
    cv::Mat luma(rgb.height(), rgb.width(), CV_32FC1);
    for (int y = 0; y < rgb.height(); ++y) {
        const uchar* row = rgb.constScanLine(y);
        auto* out = luma.ptr<float>(y);
        for (int x = 0; x < rgb.width(); ++x) {
            const uchar* p = row + 3 * x;
            out[x] = 0.2126f * float(p[0]) + 0.7152f * float(p[1]) + 0.0722f * float(p[2]);
        }
    }
    cv::Mat reduced;
    // Each direction is scaled on its own, so the proportions of the picture are not kept.
    cv::resize(luma, reduced, cv::Size(side, side), 0, 0, cv::INTER_AREA);
    QByteArray bytes(qsizetype(side) * side, Qt::Uninitialized);
    for (int y = 0; y < side; ++y) {
        const auto* row = reduced.ptr<float>(y);
        for (int x = 0; x < side; ++x) {
            const float v = std::round(row[x]);
            // Clamped before the cast, because converting an out-of-range float to uchar is
            // undefined.
            bytes[qsizetype(y) * side + x] = char(uchar(v < 0.f ? 0.f : (v > 255.f ? 255.f : v)));
        }
    }
    return bytes;
}

} // namespace oryn::GreySignature
