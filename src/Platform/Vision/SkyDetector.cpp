/*
 * Marks smooth, sky-coloured pixels of a reduced picture, keeps those that a flood fill reaches
 * from the top row, and refines that mask with a guided filter. The pixel test combines `skyHued`
 * with a local gradient limit; the fill gives the hard mask and the filter the soft one. Both
 * shares in the result are counted on the soft mask, cut at 128. `overlap` is separate and
 * compares two finished masks.
 */
#include "Platform/Vision/SkyDetector.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <deque>

namespace oryn::SkyDetector {

namespace {

// How much the picture may vary around a pixel and still count as smooth sky
// (mean gradient of 0…1 luma over a 5×5 window, per reduced pixel).
constexpr float kSmooth = 0.035f;

// Takes hue in degrees (0…360) with saturation and value in 0…1, the ranges OpenCV gives for float
// HSV. Blue (210, 0.5, 0.8) passes the first hue test, a grey of value 0.6 the pale one, orange
// (30, 0.7, 0.9) the last; a green of (100, 0.5, 0.8) fails all three.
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

// He, Sun and Tang's guided filter with a colour guide: `p` smoothed so that its
// edges follow those of `guide` (three float channels), over windows of
// (2·radius+1)² pixels, with `eps` the regularisation of each window's fit.
cv::Mat guidedFilter(const cv::Mat& guide, const cv::Mat& p, int radius, float eps)
{
    const cv::Size window(2 * radius + 1, 2 * radius + 1);
    // A normalised box filter, so it yields each window's mean; at the borders the picture is
    // mirrored.
    const auto mean = [&](const cv::Mat& m) {
        cv::Mat out;
        cv::boxFilter(m, out, CV_32F, window, cv::Point(-1, -1), true, cv::BORDER_REFLECT);
        return out;
    };
    cv::Mat I[3];
    cv::split(guide, I);
    cv::Mat meanI[3], meanIp[3], varI[3][3];
    for (int c = 0; c < 3; ++c) {
        meanI[c] = mean(I[c]);
        meanIp[c] = mean(I[c].mul(p));
    }
    // The products are symmetric, so the upper triangle is enough. The entries below the diagonal
    // stay empty and must not be read.
    for (int i = 0; i < 3; ++i)
        for (int j = i; j < 3; ++j)
            varI[i][j] = mean(I[i].mul(I[j]));
    const cv::Mat meanP = mean(p);
    cv::Mat a[3], b(p.size(), CV_32F);
    for (auto& m : a)
        m.create(p.size(), CV_32F);
    for (int y = 0; y < p.rows; ++y)
        for (int x = 0; x < p.cols; ++x) {
            const double mi[3] = {meanI[0].at<float>(y, x), meanI[1].at<float>(y, x), meanI[2].at<float>(y, x)};
            const double mp = meanP.at<float>(y, x);
            double cov[3], s[3][3];
            // Covariance as the mean of the product less the product of the means, taken in double
            // since two nearly equal numbers are subtracted.
            for (int c = 0; c < 3; ++c)
                cov[c] = meanIp[c].at<float>(y, x) - mi[c] * mp;
            for (int i = 0; i < 3; ++i)
                for (int j = i; j < 3; ++j) {
                    // `eps` on the diagonal keeps Σ invertible. In a window of one flat colour the
                    // variances and covariances are about 0, so a is about 0 and b the plain mean
                    // of `p`.
                    s[i][j] = varI[i][j].at<float>(y, x) - mi[i] * mi[j] + (i == j ? eps : 0.0);
                    s[j][i] = s[i][j];
                }
            // The window's fit: a = Σ⁻¹·cov, through the adjugate of the symmetric Σ.
            const double c00 = s[1][1] * s[2][2] - s[1][2] * s[1][2];
            const double c01 = s[0][2] * s[1][2] - s[0][1] * s[2][2];
            const double c02 = s[0][1] * s[1][2] - s[0][2] * s[1][1];
            const double c11 = s[0][0] * s[2][2] - s[0][2] * s[0][2];
            const double c12 = s[0][2] * s[0][1] - s[0][0] * s[1][2];
            const double c22 = s[0][0] * s[1][1] - s[0][1] * s[0][1];
            const double det = s[0][0] * c00 + s[0][1] * c01 + s[0][2] * c02;
            const double ax = (c00 * cov[0] + c01 * cov[1] + c02 * cov[2]) / det;
            const double ay = (c01 * cov[0] + c11 * cov[1] + c12 * cov[2]) / det;
            const double az = (c02 * cov[0] + c12 * cov[1] + c22 * cov[2]) / det;
            a[0].at<float>(y, x) = float(ax);
            a[1].at<float>(y, x) = float(ay);
            a[2].at<float>(y, x) = float(az);
            b.at<float>(y, x) = float(mp - ax * mi[0] - ay * mi[1] - az * mi[2]);
        }
    // Each pixel lies in many windows, each with its own fit, so the coefficients are averaged
    // before they are applied to the guide. The result is not clamped and can leave 0…1 slightly.
    cv::Mat q = mean(b);
    for (int c = 0; c < 3; ++c)
        q += mean(a[c]).mul(I[c]);
    return q;
}

} // namespace

Found find(const QImage& picture, int workingWidth)
{
    Found out;
    if (picture.isNull() || picture.width() <= 0 || picture.height() <= 0)
        return out;
    // The working width never exceeds the picture's own. A 1920 × 1080 picture at width 160
    // becomes 160 × 90, and a 1000 × 1 row stays one row high.
    const int w = std::clamp(workingWidth, 1, std::max(1, picture.width()));
    const int h = std::max(1, int(std::lround(double(picture.height()) * w / picture.width())));
    const QImage small =
        picture.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(QImage::Format_RGB888);
    const cv::Mat wrapped(h, w, CV_8UC3, const_cast<uchar*>(small.constBits()), size_t(small.bytesPerLine()));
    cv::Mat rgb;
    // Scaling to 0…1 matters beyond the range: `skyHued` and `kSmooth` are both written for float
    // values of that scale.
    wrapped.convertTo(rgb, CV_32FC3, 1.0 / 255.0);
    cv::Mat hsv;
    cv::cvtColor(rgb, hsv, cv::COLOR_RGB2HSV);
    cv::Mat grey;
    cv::cvtColor(rgb, grey, cv::COLOR_RGB2GRAY);
    cv::Mat gx, gy, gradient;
    // The 3×3 Sobel kernel answers 8 to a ramp of 1 per pixel; the factor 0.125 brings that back
    // to luma per pixel, the unit of `kSmooth`.
    cv::Sobel(grey, gx, CV_32F, 1, 0, 3, 0.125);
    cv::Sobel(grey, gy, CV_32F, 0, 1, 3, 0.125);
    cv::magnitude(gx, gy, gradient);
    // Averaging lets a lone speck pass but also spreads a strong edge, so the candidates stop a
    // little short of it. The guided filter later draws the border closer to the picture.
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
            // The bounds are tested first because the pixel reads after them need valid
            // coordinates.
            if (nx < 0 || ny < 0 || nx >= w || ny >= h || sky.at<uchar>(ny, nx) || !candidate.at<uchar>(ny, nx))
                continue;
            // Marked when queued, not when taken out, so a pixel enters the queue at most once and
            // the fill ends after at most w × h entries.
            sky.at<uchar>(ny, nx) = 255;
            queue.emplace_back(nx, ny);
        }
    }
    // The edge follows the picture: a guided filter with the picture as its guide.
    cv::Mat soft;
    // With a side under 4 pixels the hard mask serves as the soft one.
    if (w >= 4 && h >= 4) {
        cv::Mat skyF;
        sky.convertTo(skyF, CV_32F, 1.0 / 255.0);
        // The conversion saturates, so filter values just outside 0…1 become 0 or 255 instead of
        // wrapping round.
        guidedFilter(rgb, skyF, 3, 1e-3f).convertTo(soft, CV_8U, 255.0);
    } else {
        soft = sky;
    }
    out.mask = QImage(w, h, QImage::Format_Grayscale8);
    out.hard = QImage(w, h, QImage::Format_Grayscale8);
    int inTop = 0, topPixels = 0, inside = 0;
    // At 90 rows the top band is 9 rows; below 20 rows it is a single one.
    const int topRows = std::max(1, h / 10);
    for (int y = 0; y < h; ++y) {
        const uchar* s = soft.ptr<uchar>(y);
        uchar* line = out.mask.scanLine(y);
        std::copy_n(sky.ptr<uchar>(y), w, out.hard.scanLine(y));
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

// Two masks of 100 and 80 sky pixels that share 60 give 60 / 120 = 0.5. Masks of different sizes,
// or null ones, give 0; the 1 for empty masks is meant for real pictures without a sky pixel.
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
