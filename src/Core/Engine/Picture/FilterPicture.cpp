#include "Core/Engine/Picture/FilterPicture.h"

#include <cmath>

namespace oryn {

FilterPicture FilterPicture::from(const QImage& image)
{
    if (image.isNull())
        return {};
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    FilterPicture out(argb.width(), argb.height());
    constexpr float k = 1.0f / 255.0f;
    for (int y = 0; y < argb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        float* p = out.at(0, y);
        for (int x = 0; x < argb.width(); ++x, p += 4) {
            p[0] = float(qRed(line[x])) * k;
            p[1] = float(qGreen(line[x])) * k;
            p[2] = float(qBlue(line[x])) * k;
            p[3] = float(qAlpha(line[x])) * k;
        }
    }
    return out;
}

namespace {

inline int byteOf(float v)
{
    // NaN becomes 0; everything else is clamped into the byte range.
    if (!(v > 0.0f))
        return 0;
    if (v >= 1.0f)
        return 255;
    return int(v * 255.0f + 0.5f);
}

} // namespace

QImage FilterPicture::toImage(bool withAlpha) const
{
    QImage out(std::max(width, 0), std::max(height, 0), withAlpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        const float* p = at(0, y);
        for (int x = 0; x < width; ++x, p += 4)
            line[x] = qRgba(byteOf(p[0]), byteOf(p[1]), byteOf(p[2]), withAlpha ? byteOf(p[3]) : 255);
    }
    return out;
}

QImage FilterPicture::toImageLike(const QImage& like) const
{
    if (!like.hasAlphaChannel())
        return like.format() == QImage::Format_RGB32 ? toImage(false) : toImage(false).convertToFormat(like.format());
    const QImage argb = toImage(true);
    return like.format() == QImage::Format_ARGB32 ? argb : argb.convertToFormat(like.format());
}

std::array<float, 4> FilterPicture::bilinear(double x, double y) const
{
    if (isEmpty() || !std::isfinite(x) || !std::isfinite(y))
        return {0, 0, 0, 0};
    x = std::clamp(x, 0.0, double(width - 1));
    y = std::clamp(y, 0.0, double(height - 1));
    const int x0 = int(x), y0 = int(y);
    const int x1 = std::min(x0 + 1, width - 1), y1 = std::min(y0 + 1, height - 1);
    const float fx = float(x - x0), fy = float(y - y0);
    const float *a = at(x0, y0), *b = at(x1, y0), *c = at(x0, y1), *d = at(x1, y1);
    std::array<float, 4> out{};
    for (int i = 0; i < 4; ++i) {
        const float top = a[i] + (b[i] - a[i]) * fx;
        const float bottom = c[i] + (d[i] - c[i]) * fx;
        out[size_t(i)] = top + (bottom - top) * fy;
    }
    return out;
}

std::array<float, 4> FilterPicture::bilinearOrClear(double x, double y) const
{
    if (isEmpty() || !std::isfinite(x) || !std::isfinite(y))
        return {0, 0, 0, 0};
    const double fx0 = std::floor(x), fy0 = std::floor(y);
    if (fx0 < -1 || fy0 < -1 || fx0 >= width || fy0 >= height)
        return {0, 0, 0, 0};
    const int x0 = int(fx0), y0 = int(fy0);
    const float fx = float(x - fx0), fy = float(y - fy0);
    std::array<float, 4> out{};
    if (x0 >= 0 && y0 >= 0 && x0 + 1 < width && y0 + 1 < height) {
        // Inside: the four neighbours without a check each.
        const float *a = at(x0, y0), *b = a + 4, *c = at(x0, y0 + 1), *d = c + 4;
        const float wa = (1 - fx) * (1 - fy), wb = fx * (1 - fy), wc = (1 - fx) * fy, wd = fx * fy;
        for (int i = 0; i < 4; ++i)
            out[size_t(i)] = a[i] * wa + b[i] * wb + c[i] * wc + d[i] * wd;
        return out;
    }
    const auto tap = [&](int px, int py, float weight) {
        if (px < 0 || py < 0 || px >= width || py >= height || weight == 0.0f)
            return;
        const float* p = at(px, py);
        for (int i = 0; i < 4; ++i)
            out[size_t(i)] += p[i] * weight;
    };
    tap(x0, y0, (1 - fx) * (1 - fy));
    tap(x0 + 1, y0, fx * (1 - fy));
    tap(x0, y0 + 1, (1 - fx) * fy);
    tap(x0 + 1, y0 + 1, fx * fy);
    return out;
}

} // namespace oryn
