/*
 * Builds one affine matrix from the correction and lets OpenCV resample the picture through it
 * into a new image of the same size. The input is handed back when there is nothing to do, when a
 * value is unusable or when the output cannot be allocated.
 */
#include "Platform/Vision/StabilizationWarp.h"

#include <QImage>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <cmath>

namespace oryn::StabilizationWarp {

QImage apply(const QImage& picture, const CameraTransform& correction, QSize measuredSize, Edges edges)
{
    const CameraTransform& t = correction;
    if (picture.isNull() || measuredSize.isEmpty()
        || !(std::isfinite(t.x) && std::isfinite(t.y) && std::isfinite(t.alpha) && std::isfinite(t.zoom)))
        return picture;
    if (t.x == 0 && t.y == 0 && t.alpha == 0 && t.zoom == 0)
        return picture;
    // Only the shift depends on the size: measured at 640 wide, a shift of 10 becomes 30 at 1920.
    // Angle and zoom carry over.
    const double scale = double(picture.width()) / measuredSize.width();
    const double tx = t.x * scale;
    const double ty = t.y * scale;
    // Output pixel (x, y) reads the picture at
    //   xs =  z cos(−α)(x − cx) + z sin(−α)(y − cy) + cx − tx
    //   ys = −z sin(−α)(x − cx) + z cos(−α)(y − cy) + cy − ty
    // as libvidstab's transform does (centres by whole pixels, as it counts them).
    const double z = 1.0 - t.zoom / 100.0;
    const double zc = z * std::cos(-t.alpha);
    const double zs = z * std::sin(-t.alpha);
    const double cx = double(picture.width() / 2);
    const double cy = double(picture.height() / 2);
    // The last column gathers the constant terms, so the centre (cx, cy) reads from (cx − tx, cy −
    // ty).
    const cv::Matx23d toSource(zc, zs, cx - tx - zc * cx - zs * cy, -zs, zc, cy - ty + zs * cx - zc * cy);

    const QImage source = picture.format() == QImage::Format_RGB32 || picture.format() == QImage::Format_ARGB32
            || picture.format() == QImage::Format_ARGB32_Premultiplied
        ? picture
        : picture.convertToFormat(QImage::Format_RGB32);
    QImage out(source.size(), source.format());
    if (out.isNull())
        return picture;
    const cv::Mat from(source.height(), source.width(), CV_8UC4, const_cast<uchar*>(source.constBits()),
                       size_t(source.bytesPerLine()));
    cv::Mat to(out.height(), out.width(), CV_8UC4, out.bits(), size_t(out.bytesPerLine()));
    const bool opaque = source.format() == QImage::Format_RGB32;
    // The matrix already leads from output to source; without the inverse flag OpenCV would invert
    // it first. Uncovered corners become opaque black in RGB32 and transparent in the alpha
    // formats.
    cv::warpAffine(from, to, toSource, to.size(), cv::INTER_LINEAR | cv::WARP_INVERSE_MAP,
                   edges == Edges::repeated ? cv::BORDER_REPLICATE : cv::BORDER_CONSTANT,
                   cv::Scalar(0, 0, 0, opaque ? 255 : 0));
    return out;
}

} // namespace oryn::StabilizationWarp
