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

// The picture as 8-bit Y'CrCb into `ycc` (its buffer reused when it fits).
void yccOf(const QImage& picture, cv::Mat& ycc)
{
    // 32-bit RGB lies in memory as B, G, R, A: OpenCV's BGRA.
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    const cv::Mat bgra(rgb.height(), rgb.width(), CV_8UC4, const_cast<uchar*>(rgb.constBits()),
                       size_t(rgb.bytesPerLine()));
    cv::Mat bgr;
    cv::cvtColor(bgra, bgr, cv::COLOR_BGRA2BGR);
    cv::cvtColor(bgr, ycc, cv::COLOR_BGR2YCrCb);
}

QImage imageOf(const cv::Mat& ycc)
{
    cv::Mat bgr;
    cv::cvtColor(ycc, bgr, cv::COLOR_YCrCb2BGR);
    QImage out(ycc.cols, ycc.rows, QImage::Format_RGB32);
    cv::Mat view(ycc.rows, ycc.cols, CV_8UC4, out.bits(), size_t(out.bytesPerLine()));
    cv::cvtColor(bgr, view, cv::COLOR_BGR2BGRA);
    return out;
}

// The flow is worked out on a picture about 480 pixels wide at its finest and
// scaled up: finer flow changes little in what the averaging weights keep, at
// many times the cost on large pictures.
int finestScaleFor(int width)
{
    int scale = 0;
    while (scale < 3 && (width >> (scale + 1)) >= 360)
        ++scale;
    return scale;
}

// `neighbour` moved onto the picture whose smoothed luma is `referenceSmooth`,
// along the flow from one to the other, into `out`.
void warpOnto(const cv::Mat& referenceSmooth, const cv::Mat& neighbour, cv::Mat& out)
{
    // A fresh solver each time: one that has worked on other pictures answers
    // differently, and a frame must come out the same on whatever thread draws it.
    const cv::Ptr<cv::DISOpticalFlow> dis = cv::DISOpticalFlow::create(cv::DISOpticalFlow::PRESET_MEDIUM);
    dis->setFinestScale(finestScaleFor(neighbour.cols));
    // The same frames must always denoise to the same picture, on any number of
    // cores. The variational refinement's parallel passes give a different flow
    // from run to run, and spatial propagation carries each patch's flow on to the
    // next within a stripe of rows, so its result follows the number of stripes;
    // without them every patch is searched on its own.
    dis->setUseSpatialPropagation(false);
    dis->setVariationalRefinementIterations(0);
    // Flow on smoothed pictures: the noise itself must not steer it.
    cv::Mat grey, smooth, flow, map;
    cv::extractChannel(neighbour, grey, 0);
    cv::GaussianBlur(grey, smooth, cv::Size(), 1.5);
    dis->calc(referenceSmooth, smooth, flow);
    map.create(flow.size(), CV_32FC2);
    for (int y = 0; y < flow.rows; ++y) {
        const cv::Point2f* f = flow.ptr<cv::Point2f>(y);
        cv::Point2f* m = map.ptr<cv::Point2f>(y);
        for (int x = 0; x < flow.cols; ++x)
            m[x] = cv::Point2f(float(x) + f[x].x, float(y) + f[x].y);
    }
    cv::remap(neighbour, out, map, cv::noArray(), cv::INTER_LINEAR, cv::BORDER_REPLICATE);
}

} // namespace

QImage denoise(const QImage& picture, const QList<QImage>& neighbours, const VideoDenoiseStrength& s)
{
    const double scale = std::isfinite(s.scale) ? std::clamp(s.scale, 0.0, 2.0) : 1.0;
    const double luma = unit(s.luma, 0.3) * scale;
    const double chroma = unit(s.chroma, 0.4) * scale;
    if (picture.isNull() || picture.width() < 8 || picture.height() < 8 || (luma <= 0 && chroma <= 0))
        return picture;
    cv::Mat ycc8, temporal8;
    yccOf(picture, ycc8);

    // Temporal: agreement weights from luma differences, one width for luma and
    // one for chroma (in 8-bit levels).
    cv::Mat* result8 = &ycc8;
    if (s.temporal) {
        cv::Mat grey, smooth, nycc8, warped8, d2, wl, wc, sum, weights;
        cv::extractChannel(ycc8, grey, 0);
        cv::GaussianBlur(grey, smooth, cv::Size(), 1.5);
        const float hLuma = float(std::max(1.0, 48.0 * luma));
        const float hChroma = float(std::max(1.0, 48.0 * chroma));
        sum.create(ycc8.size(), CV_32FC3);
        weights.create(ycc8.size(), CV_32FC2);
        for (int y = 0; y < ycc8.rows; ++y) {
            const cv::Vec3b* c = ycc8.ptr<cv::Vec3b>(y);
            cv::Vec3f* a = sum.ptr<cv::Vec3f>(y);
            cv::Vec2f* k = weights.ptr<cv::Vec2f>(y);
            for (int x = 0; x < ycc8.cols; ++x) {
                a[x] = cv::Vec3f(c[x][0], c[x][1], c[x][2]);
                k[x] = cv::Vec2f(1.0f, 1.0f);
            }
        }
        for (const QImage& n : neighbours) {
            if (n.size() != picture.size())
                continue;
            yccOf(n, nycc8);
            warpOnto(smooth, nycc8, warped8);
            // Agreement over a small neighbourhood: noise differs pixel by pixel,
            // a misplaced edge over a patch.
            d2.create(ycc8.size(), CV_32F);
            for (int y = 0; y < ycc8.rows; ++y) {
                const cv::Vec3b* w = warped8.ptr<cv::Vec3b>(y);
                const cv::Vec3b* c = ycc8.ptr<cv::Vec3b>(y);
                float* m = d2.ptr<float>(y);
                for (int x = 0; x < ycc8.cols; ++x) {
                    const float d = float(w[x][0]) - float(c[x][0]);
                    m[x] = d * d;
                }
            }
            cv::blur(d2, d2, cv::Size(5, 5));
            cv::multiply(d2, cv::Scalar(-1.0 / (2.0 * hLuma * hLuma)), wl);
            cv::exp(wl, wl);
            cv::multiply(d2, cv::Scalar(-1.0 / (2.0 * hChroma * hChroma)), wc);
            cv::exp(wc, wc);
            for (int y = 0; y < ycc8.rows; ++y) {
                const cv::Vec3b* w = warped8.ptr<cv::Vec3b>(y);
                const float* ml = wl.ptr<float>(y);
                const float* mc = wc.ptr<float>(y);
                cv::Vec3f* a = sum.ptr<cv::Vec3f>(y);
                cv::Vec2f* k = weights.ptr<cv::Vec2f>(y);
                for (int x = 0; x < ycc8.cols; ++x) {
                    a[x][0] += ml[x] * float(w[x][0]);
                    a[x][1] += mc[x] * float(w[x][1]);
                    a[x][2] += mc[x] * float(w[x][2]);
                    k[x][0] += ml[x];
                    k[x][1] += mc[x];
                }
            }
        }
        temporal8.create(ycc8.size(), CV_8UC3);
        for (int y = 0; y < ycc8.rows; ++y) {
            const cv::Vec3f* a = sum.ptr<cv::Vec3f>(y);
            const cv::Vec2f* k = weights.ptr<cv::Vec2f>(y);
            cv::Vec3b* t = temporal8.ptr<cv::Vec3b>(y);
            for (int x = 0; x < ycc8.cols; ++x)
                t[x] =
                    cv::Vec3b(cv::saturate_cast<uchar>(a[x][0] / k[x][0]), cv::saturate_cast<uchar>(a[x][1] / k[x][1]),
                              cv::saturate_cast<uchar>(a[x][2] / k[x][1]));
        }
        result8 = &temporal8;
    }

    if (s.spatial) {
        const double radius = std::isfinite(s.spatialRadius) ? std::clamp(s.spatialRadius, 0.5, 6.0) : 2.0;
        std::vector<cv::Mat> planes(3), filtered(3);
        cv::split(*result8, planes);
        const int d = 2 * int(std::ceil(radius)) + 1;
        const auto bilateral = [d](const cv::Mat& plane, cv::Mat& out, double colour, double space) {
            cv::bilateralFilter(plane, out, d, colour, space);
        };
        if (luma > 0)
            bilateral(planes[0], filtered[0], 40.0 * luma, radius);
        else
            planes[0].copyTo(filtered[0]);
        for (int c : {1, 2}) {
            if (chroma > 0)
                bilateral(planes[c], filtered[c], 40.0 * chroma, radius * (1.0 + chroma));
            else
                planes[c].copyTo(filtered[c]);
        }
        // Edges keep the temporal picture; sharpness recovery gives back part of
        // the detail the filter took.
        cv::Mat gx, gy;
        cv::Sobel(planes[0], gx, CV_32F, 1, 0, 3);
        cv::Sobel(planes[0], gy, CV_32F, 0, 1, 3);
        const float protect = float(unit(s.edgeProtect, 0.7));
        const float recover = float(unit(s.sharpnessRecovery, 0.5)) * 0.5f;
        for (int y = 0; y < gx.rows; ++y) {
            const float* ex = gx.ptr<float>(y);
            const float* ey = gy.ptr<float>(y);
            const uchar* t = planes[0].ptr<uchar>(y);
            uchar* f = filtered[0].ptr<uchar>(y);
            for (int x = 0; x < gx.cols; ++x) {
                const float e = std::min(std::sqrt(ex[x] * ex[x] + ey[x] * ey[x]) / 160.0f, 1.0f);
                const float keep = std::clamp(protect * e + recover * e, 0.0f, 1.0f);
                f[x] = cv::saturate_cast<uchar>(float(f[x]) + (float(t[x]) - float(f[x])) * keep);
            }
        }
        cv::Mat merged;
        cv::merge(filtered, merged);
        return imageOf(merged);
    }
    return imageOf(*result8);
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
