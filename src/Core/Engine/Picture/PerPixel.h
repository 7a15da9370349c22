#pragma once

#include "Platform/Foundation/WorkPools.h"

#include <QImage>

#include <algorithm>
#include <cmath>

namespace oryn::PerPixel {

/// `picture` as 8-bit RGB (ARGB when it has alpha) with every pixel replaced by
/// `pixel(QRgb)`, in bands of rows shared across the compute threads.
template <class Pixel>
QImage mapInBands(const QImage& picture, const Pixel& pixel)
{
    QImage out = picture.convertToFormat(picture.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    // A picture already in this format comes back shared: it is made this image's
    // own here, once, before the bands below write into its lines from several threads
    // (each of them would otherwise copy it for itself and the others' rows be lost).
    out.detach();
    const int rows = out.height();
    const int width = out.width();
    const int bands = std::clamp(rows / 32, 1, WorkPools::computeThreads());
    WorkPools::shareRuns(bands, [&](int band) {
        for (int y = rows * band / bands; y < rows * (band + 1) / bands; ++y) {
            auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
            for (int x = 0; x < width; ++x)
                line[x] = pixel(line[x]);
        }
    });
    return out;
}

/// The 8-bit pixel of the unit values `r`, `g`, `b` (each held to 0…1) with `alpha`.
inline QRgb unitRgba(double r, double g, double b, int alpha)
{
    return qRgba(int(std::lround(std::clamp(r, 0.0, 1.0) * 255.0)), int(std::lround(std::clamp(g, 0.0, 1.0) * 255.0)),
                 int(std::lround(std::clamp(b, 0.0, 1.0) * 255.0)), alpha);
}

} // namespace oryn::PerPixel
