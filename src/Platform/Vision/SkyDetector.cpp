#include "Platform/Vision/SkyDetector.h"

#include <opencv2/imgproc.hpp>
#include <opencv2/ximgproc/edge_filter.hpp>

#include <algorithm>
#include <cmath>
#include <deque>

namespace oryn::SkyDetector {

namespace {

// How much the picture may vary around a pixel and still count as smooth sky
// (mean gradient of 0…1 luma over a 5×5 window, per reduced pixel).
constexpr float kSmooth = 0.035f;

bool skyHued(float h, float s, float v)
{
    if (v < 0.3f || s > 0.85f)
        return false;
    if (h >= 170 && h <= 290 && s >= 0.06f)
        return true; // cyan, blue and the violet above a sunset
    if (s < 0.2f && v >= 0.55f)
        return true; // pale, overcast
    return (h <= 50 || h > 290) && v >= 0.45f && s <= 0.75f; // a sunset's warm hues
}

} // namespace

Found find(const QImage& picture, int workingWidth)
{
    Found out;
    if (picture.isNull() || picture.width() <= 0 || picture.height() <= 0)
        return out;
    const int w = std::clamp(workingWidth, 1, std::max(1, picture.width()));
    const int h = std::max(1, int(std::lround(double(picture.height()) * w / picture.width())));
    const QImage small =
        picture.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(QImage::Format_RGB888);
    const cv::Mat wrapped(h, w, CV_8UC3, const_cast<uchar*>(small.constBits()), size_t(small.bytesPerLine()));
    cv::Mat rgb;
    wrapped.convertTo(rgb, CV_32FC3, 1.0 / 255.0);
    cv::Mat hsv;
    cv::cvtColor(rgb, hsv, cv::COLOR_RGB2HSV);
    cv::Mat grey;
    cv::cvtColor(rgb, grey, cv::COLOR_RGB2GRAY);
    cv::Mat gx, gy, gradient;
    cv::Sobel(grey, gx, CV_32F, 1, 0, 3, 0.125);
    cv::Sobel(grey, gy, CV_32F, 0, 1, 3, 0.125);
    cv::magnitude(gx, gy, gradient);
    cv::blur(gradient, gradient, cv::Size(5, 5), cv::Point(-1, -1), cv::BORDER_REPLICATE);

    cv::Mat candidate(h, w, CV_8U, cv::Scalar(0));
    for (int y = 0; y < h; ++y) {
        const auto* c = hsv.ptr<cv::Vec3f>(y);
        const float* g = gradient.ptr<float>(y);
        uchar* m = candidate.ptr<uchar>(y);
        for (int x = 0; x < w; ++x)
            m[x] = (g[x] < kSmooth && skyHued(c[x][0], c[x][1], c[x][2])) ? 1 : 0;
    }
    // The sky is what of the candidates is connected to the top edge.
    cv::Mat sky(h, w, CV_8U, cv::Scalar(0));
    std::deque<std::pair<int, int>> queue;
    for (int x = 0; x < w; ++x)
        if (candidate.at<uchar>(0, x)) {
            sky.at<uchar>(0, x) = 255;
            queue.emplace_back(x, 0);
        }
    while (!queue.empty()) {
        const auto [x, y] = queue.front();
        queue.pop_front();
        for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
            const int nx = x + dx, ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= w || ny >= h || sky.at<uchar>(ny, nx) || !candidate.at<uchar>(ny, nx))
                continue;
            sky.at<uchar>(ny, nx) = 255;
            queue.emplace_back(nx, ny);
        }
    }
    // The edge follows the picture: a guided filter with the picture as its guide.
    cv::Mat soft;
    if (w >= 4 && h >= 4) {
        cv::Mat skyF;
        sky.convertTo(skyF, CV_32F, 1.0 / 255.0);
        cv::ximgproc::guidedFilter(rgb, skyF, soft, 3, 1e-3);
        soft.convertTo(soft, CV_8U, 255.0);
    } else {
        soft = sky;
    }
    out.mask = QImage(w, h, QImage::Format_Grayscale8);
    int inTop = 0, topPixels = 0, inside = 0;
    const int topRows = std::max(1, h / 10);
    for (int y = 0; y < h; ++y) {
        const uchar* s = soft.ptr<uchar>(y);
        uchar* line = out.mask.scanLine(y);
        for (int x = 0; x < w; ++x) {
            line[x] = s[x];
            const bool isSky = s[x] >= 128;
            inside += isSky;
            if (y < topRows) {
                inTop += isSky;
                ++topPixels;
            }
        }
    }
    out.topCoverage = topPixels > 0 ? double(inTop) / topPixels : 0;
    out.area = double(inside) / (double(w) * h);
    return out;
}

double overlap(const QImage& a, const QImage& b)
{
    if (a.size() != b.size() || a.isNull())
        return 0;
    const QImage ga = a.convertToFormat(QImage::Format_Grayscale8), gb = b.convertToFormat(QImage::Format_Grayscale8);
    qint64 both = 0, either = 0;
    for (int y = 0; y < ga.height(); ++y) {
        const uchar* p = ga.constScanLine(y);
        const uchar* q = gb.constScanLine(y);
        for (int x = 0; x < ga.width(); ++x) {
            const bool s = p[x] >= 128, t = q[x] >= 128;
            both += s && t;
            either += s || t;
        }
    }
    return either == 0 ? 1.0 : double(both) / double(either);
}

} // namespace oryn::SkyDetector
