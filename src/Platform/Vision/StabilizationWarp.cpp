#include "Platform/Vision/StabilizationWarp.h"

#include <QImage>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

namespace oryn::StabilizationWarp {

namespace {

bool finite(const CameraTransform& t)
{
    return std::isfinite(t.x) && std::isfinite(t.y) && std::isfinite(t.alpha) && std::isfinite(t.zoom);
}

// Output pixel (x, y) reads the picture at
//   xs =  z cos(−α)(x − cx) + z sin(−α)(y − cy) + cx − tx
//   ys = −z sin(−α)(x − cx) + z cos(−α)(y − cy) + cy − ty
// as libvidstab's transform does (centres by whole pixels, as it counts them).
cv::Matx23d toSourceOf(const CameraTransform& t, QSize picture, QSize measured)
{
    const double scale = double(picture.width()) / measured.width();
    const double tx = t.x * scale;
    const double ty = t.y * scale;
    const double z = 1.0 - t.zoom / 100.0;
    const double zc = z * std::cos(-t.alpha);
    const double zs = z * std::sin(-t.alpha);
    const double cx = double(picture.width() / 2);
    const double cy = double(picture.height() / 2);
    return {zc, zs, cx - tx - zc * cx - zs * cy, -zs, zc, cy - ty + zs * cx - zc * cy};
}

QImage fourChannels(const QImage& picture)
{
    const QImage::Format f = picture.format();
    return f == QImage::Format_RGB32 || f == QImage::Format_ARGB32 || f == QImage::Format_ARGB32_Premultiplied
        ? picture
        : picture.convertToFormat(QImage::Format_RGB32);
}

cv::Scalar edgeColour(const QImage& source)
{
    return cv::Scalar(0, 0, 0, source.format() == QImage::Format_RGB32 ? 255 : 0);
}

} // namespace

namespace {

QImage warped(const QImage& picture, const cv::Matx23d& toSource, Edges edges)
{
    const QImage source = fourChannels(picture);
    QImage out(source.size(), source.format());
    if (out.isNull())
        return picture;
    const cv::Mat from(source.height(), source.width(), CV_8UC4, const_cast<uchar*>(source.constBits()),
                       size_t(source.bytesPerLine()));
    cv::Mat to(out.height(), out.width(), CV_8UC4, out.bits(), size_t(out.bytesPerLine()));
    cv::warpAffine(from, to, toSource, to.size(), cv::INTER_LINEAR | cv::WARP_INVERSE_MAP,
                   edges == Edges::repeated ? cv::BORDER_REPLICATE : cv::BORDER_CONSTANT, edgeColour(source));
    return out;
}

} // namespace

QImage apply(const QImage& picture, const CameraTransform& correction, QSize measuredSize, Edges edges)
{
    const CameraTransform& t = correction;
    if (picture.isNull() || measuredSize.isEmpty() || !finite(t))
        return picture;
    if (t.x == 0 && t.y == 0 && t.alpha == 0 && t.zoom == 0)
        return picture;
    return warped(picture, toSourceOf(t, picture.size(), measuredSize), edges);
}

QImage apply(const QImage& picture, const CameraTransform& correction, QSize measuredSize, Edges edges,
             QPointF motionPerFrame, double readout)
{
    const double vx = motionPerFrame.x(), vy = motionPerFrame.y();
    if (!std::isfinite(vx) || !std::isfinite(vy) || !std::isfinite(readout) || readout <= 0 || (vx == 0 && vy == 0))
        return apply(picture, correction, measuredSize, edges);
    if (picture.isNull() || measuredSize.isEmpty() || !finite(correction))
        return picture;
    // The steadied pixel comes from q = M·(x, y) in the unskewed picture, and that
    // from q + motion × lag in the skewed one, the line q.y having been read
    // lag = readout × (q.y / (h − 1) − ½) of a frame late. The lag is affine in q,
    // so the two steps make one affine map: one resampling.
    const int h = picture.height();
    const double r = std::min(readout, 1.0);
    const double perLine = h > 1 ? r / double(h - 1) : 0.0;
    const double atTop = -r * 0.5;
    const cv::Matx23d m = toSourceOf(correction, picture.size(), measuredSize);
    const double ky = 1.0 + vy * perLine;
    const cv::Matx23d both(m(0, 0) + vx * perLine * m(1, 0), m(0, 1) + vx * perLine * m(1, 1),
                           m(0, 2) + vx * perLine * m(1, 2) + vx * atTop, ky * m(1, 0), ky * m(1, 1),
                           ky * m(1, 2) + vy * atTop);
    return warped(picture, both, edges);
}

} // namespace oryn::StabilizationWarp
