#include "Platform/Vision/VideoDenoiseKernel.h"

#include <QImage>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/video/tracking.hpp>

#include <algorithm>
#include <cmath>

namespace oryn::VideoDenoiseKernel {

namespace {

double unit(double v, double fallback)
{
    return std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : fallback;
}

// The picture as 8-bit BGR (a copy).
cv::Mat bgrOf(const QImage& picture)
{
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    cv::Mat bgr;
    cv::cvtColor(
        cv::Mat(rgb.height(), rgb.width(), CV_8UC3, const_cast<uchar*>(rgb.constBits()), size_t(rgb.bytesPerLine())),
        bgr, cv::COLOR_RGB2BGR);
    return bgr;
}

QImage imageOf(const cv::Mat& bgr)
{
    QImage out(bgr.cols, bgr.rows, QImage::Format_RGB888);
    uchar* pixels = out.bits();
    cv::Mat view(bgr.rows, bgr.cols, CV_8UC3, pixels, size_t(out.bytesPerLine()));
    cv::cvtColor(bgr, view, cv::COLOR_BGR2RGB);
    return out.convertToFormat(QImage::Format_RGB32);
}

// `neighbour` moved onto `reference` along the flow from one to the other.
cv::Mat warpedOnto(const cv::Mat& referenceGrey, const cv::Mat& neighbourGrey, const cv::Mat& neighbour)
{
    static thread_local cv::Ptr<cv::DISOpticalFlow> dis = [] {
        auto flow = cv::DISOpticalFlow::create(cv::DISOpticalFlow::PRESET_MEDIUM);
        flow->setFinestScale(0);
        return flow;
    }();
    // Flow on smoothed pictures: the noise itself must not steer it.
    cv::Mat a, b, flow;
    cv::GaussianBlur(referenceGrey, a, cv::Size(), 1.5);
    cv::GaussianBlur(neighbourGrey, b, cv::Size(), 1.5);
    dis->calc(a, b, flow);
    cv::Mat map(flow.size(), CV_32FC2);
    for (int y = 0; y < flow.rows; ++y) {
        const cv::Point2f* f = flow.ptr<cv::Point2f>(y);
        cv::Point2f* m = map.ptr<cv::Point2f>(y);
        for (int x = 0; x < flow.cols; ++x)
            m[x] = cv::Point2f(float(x) + f[x].x, float(y) + f[x].y);
    }
    cv::Mat out;
    cv::remap(neighbour, out, map, cv::noArray(), cv::INTER_LINEAR, cv::BORDER_REPLICATE);
    return out;
}

} // namespace

QImage denoise(const QImage& picture, const QList<QImage>& neighbours, const VideoDenoiseStrength& s)
{
    const double scale = std::isfinite(s.scale) ? std::clamp(s.scale, 0.0, 2.0) : 1.0;
    const double luma = unit(s.luma, 0.3) * scale;
    const double chroma = unit(s.chroma, 0.4) * scale;
    if (picture.isNull() || picture.width() < 8 || picture.height() < 8 || (luma <= 0 && chroma <= 0))
        return picture;
    const cv::Mat bgr = bgrOf(picture);
    cv::Mat ycc8;
    cv::cvtColor(bgr, ycc8, cv::COLOR_BGR2YCrCb);
    cv::Mat ycc;
    ycc8.convertTo(ycc, CV_32FC3);

    // Temporal: agreement weights from luma differences, one width for luma and
    // one for chroma (in 8-bit levels).
    cv::Mat temporal = ycc.clone();
    if (s.temporal) {
        cv::Mat grey;
        cv::extractChannel(ycc8, grey, 0);
        const float hLuma = float(std::max(1.0, 48.0 * luma));
        const float hChroma = float(std::max(1.0, 48.0 * chroma));
        cv::Mat sum = ycc.clone();
        cv::Mat weights(ycc.size(), CV_32FC2, cv::Scalar(1.0f, 1.0f));
        for (const QImage& n : neighbours) {
            if (n.size() != picture.size())
                continue;
            cv::Mat nycc8;
            cv::cvtColor(bgrOf(n), nycc8, cv::COLOR_BGR2YCrCb);
            cv::Mat nGrey;
            cv::extractChannel(nycc8, nGrey, 0);
            cv::Mat warped8 = warpedOnto(grey, nGrey, nycc8);
            cv::Mat warped;
            warped8.convertTo(warped, CV_32FC3);
            // Agreement over a small neighbourhood: noise differs pixel by pixel,
            // a misplaced edge over a patch.
            std::vector<cv::Mat> wp, cp;
            cv::split(warped, wp);
            cv::split(ycc, cp);
            cv::Mat d2 = wp[0] - cp[0];
            d2 = d2.mul(d2);
            cv::blur(d2, d2, cv::Size(5, 5));
            for (int y = 0; y < ycc.rows; ++y) {
                const cv::Vec3f* w = warped.ptr<cv::Vec3f>(y);
                const float* m = d2.ptr<float>(y);
                cv::Vec3f* a = sum.ptr<cv::Vec3f>(y);
                cv::Vec2f* k = weights.ptr<cv::Vec2f>(y);
                for (int x = 0; x < ycc.cols; ++x) {
                    const float wl = std::exp(-m[x] / (2 * hLuma * hLuma));
                    const float wc = std::exp(-m[x] / (2 * hChroma * hChroma));
                    a[x][0] += wl * w[x][0];
                    a[x][1] += wc * w[x][1];
                    a[x][2] += wc * w[x][2];
                    k[x][0] += wl;
                    k[x][1] += wc;
                }
            }
        }
        for (int y = 0; y < ycc.rows; ++y) {
            const cv::Vec3f* a = sum.ptr<cv::Vec3f>(y);
            const cv::Vec2f* k = weights.ptr<cv::Vec2f>(y);
            cv::Vec3f* t = temporal.ptr<cv::Vec3f>(y);
            for (int x = 0; x < ycc.cols; ++x)
                t[x] = cv::Vec3f(a[x][0] / k[x][0], a[x][1] / k[x][1], a[x][2] / k[x][2]);
        }
    }

    cv::Mat result = temporal;
    if (s.spatial) {
        const double radius = std::isfinite(s.spatialRadius) ? std::clamp(s.spatialRadius, 0.5, 6.0) : 2.0;
        std::vector<cv::Mat> planes;
        cv::split(temporal, planes);
        std::vector<cv::Mat> filtered(3);
        const int d = 2 * int(std::ceil(radius)) + 1;
        // On 8-bit planes: OpenCV's float bilateral filter reads outside its
        // table on a flat picture.
        const auto bilateral = [d](const cv::Mat& plane, double colour, double space) {
            cv::Mat in8, out8, out;
            plane.convertTo(in8, CV_8U);
            cv::bilateralFilter(in8, out8, d, colour, space);
            out8.convertTo(out, CV_32F);
            return out;
        };
        filtered[0] = luma > 0 ? bilateral(planes[0], 40.0 * luma, radius) : planes[0];
        for (int c : {1, 2})
            filtered[c] = chroma > 0 ? bilateral(planes[c], 40.0 * chroma, radius * (1.0 + chroma)) : planes[c];
        // Edges keep the temporal picture; sharpness recovery gives back part of
        // the detail the filter took.
        cv::Mat gx, gy, edge;
        cv::Sobel(planes[0], gx, CV_32F, 1, 0, 3);
        cv::Sobel(planes[0], gy, CV_32F, 0, 1, 3);
        cv::magnitude(gx, gy, edge);
        edge = cv::min(edge / 160.0f, 1.0f);
        const float protect = float(unit(s.edgeProtect, 0.7));
        const float recover = float(unit(s.sharpnessRecovery, 0.5)) * 0.5f;
        for (int y = 0; y < edge.rows; ++y) {
            const float* e = edge.ptr<float>(y);
            const float* t = planes[0].ptr<float>(y);
            float* f = filtered[0].ptr<float>(y);
            for (int x = 0; x < edge.cols; ++x) {
                const float keep = std::clamp(protect * e[x] + recover * e[x], 0.0f, 1.0f);
                f[x] += (t[x] - f[x]) * keep;
            }
        }
        cv::merge(filtered, result);
    }
    cv::Mat out8;
    result.convertTo(out8, CV_8UC3);
    cv::Mat outBgr;
    cv::cvtColor(out8, outBgr, cv::COLOR_YCrCb2BGR);
    return imageOf(outBgr);
}

QImage noiseMap(const QImage& original, const QImage& denoised)
{
    if (original.isNull() || original.size() != denoised.size())
        return original;
    const QImage a = original.convertToFormat(QImage::Format_RGB32);
    const QImage b = denoised.convertToFormat(QImage::Format_RGB32);
    QImage out(a.size(), QImage::Format_RGB32);
    for (int y = 0; y < a.height(); ++y) {
        const QRgb* p = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const QRgb* q = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        QRgb* o = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            const auto amplified = [](int v, int w) { return std::clamp(128 + 8 * (v - w), 0, 255); };
            o[x] = qRgb(amplified(qRed(p[x]), qRed(q[x])), amplified(qGreen(p[x]), qGreen(q[x])),
                        amplified(qBlue(p[x]), qBlue(q[x])));
        }
    }
    return out;
}

} // namespace oryn::VideoDenoiseKernel
