#pragma once

#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace oryn::test {

/// Pixels of two frames that differ by more than two levels in any channel (all of
/// them, at least one, when only one of the two is a picture).
inline qint64 changedPixels(const QImage& a, const QImage& b)
{
    if (a.size() != b.size() || a.isNull())
        return a.isNull() != b.isNull() ? std::max<qint64>(a.width() * qint64(a.height()), 1) : 0;
    const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
    qint64 n = 0;
    for (int row = 0; row < x.height(); ++row) {
        const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col)
            if (std::abs(qRed(p[col]) - qRed(q[col])) > 2 || std::abs(qGreen(p[col]) - qGreen(q[col])) > 2
                || std::abs(qBlue(p[col]) - qBlue(q[col])) > 2)
                ++n;
    }
    return n;
}

/// Peak signal-to-noise ratio of two pictures over their red, green and blue
/// samples, in dB: 99 for equal pictures, 0 when their sizes differ.
inline double psnr(const QImage& a, const QImage& b)
{
    if (a.isNull() || a.size() != b.size())
        return 0;
    double sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            for (int d : {qRed(p) - qRed(q), qGreen(p) - qGreen(q), qBlue(p) - qBlue(q)})
                sum += double(d) * d;
        }
    }
    const double mse = sum / (3.0 * a.width() * a.height());
    return mse == 0 ? 99.0 : 10.0 * std::log10(255.0 * 255.0 / mse);
}

} // namespace oryn::test
