/*
 * Reduces a picture to the numbers the colour scopes draw. One pass over every pixel fills the
 * four histograms, then a coarser grid of samples gives the waveform columns and vectorscope
 * points. Both passes use the same luma weights, and the result depends on the arguments alone.
 */
#include "Media/Viewer/ScopePixelData.h"

#include <algorithm>

namespace oryn {
namespace {

constexpr double kR = 0.2126;
constexpr double kG = 0.7152;
constexpr double kB = 0.0722;

QList<double> normalised(const std::array<qint64, 256>& bins)
{
    // The fullest bin becomes the divisor; when all bins are empty the output is zeros instead of
    // a division by zero.
    const qint64 top = *std::max_element(bins.begin(), bins.end());
    QList<double> out;
    out.reserve(256);
    for (qint64 b : bins)
        out.append(top > 0 ? static_cast<double>(b) / static_cast<double>(top) : 0.0);
    return out;
}

} // namespace

ScopePixelData ScopePixelData::analyze(const QImage& source, int columns, int rows)
{
    ScopePixelData data;
    if (source.isNull() || columns < 1 || rows < 1)
        return data;
    // The cast of scan lines to QRgb below relies on this 32-bit layout.
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    std::array<qint64, 256> luma{}, red{}, green{}, blue{};
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int r = qRed(line[x]);
            const int g = qGreen(line[x]);
            const int b = qBlue(line[x]);
            ++red[r];
            ++green[g];
            ++blue[b];
            // Adding 0.5 rounds to the nearest bin; white gives 255.5, which truncates to 255.
            ++luma[std::clamp(static_cast<int>(kR * r + kG * g + kB * b + 0.5), 0, 255)];
        }
    }
    data.histogram = normalised(luma);
    data.paradeR = normalised(red);
    data.paradeG = normalised(green);
    data.paradeB = normalised(blue);

    // A picture smaller than the grid is sampled once per pixel, not repeatedly.
    const int cols = std::min(columns, image.width());
    const int rowCount = std::min(rows, image.height());
    data.waveformRows.reserve(cols);
    for (int c = 0; c < cols; ++c) {
        // Samples the middle of each cell: at width 480 with 128 columns, column 0 reads x = 1 and
        // column 127 reads x = 478.
        const int x = static_cast<int>((c + 0.5) * image.width() / cols);
        QList<double> column;
        column.reserve(rowCount);
        for (int r = 0; r < rowCount; ++r) {
            const int y = static_cast<int>((r + 0.5) * image.height() / rowCount);
            const QRgb px = image.pixel(x, y);
            const double R = qRed(px) / 255.0;
            const double G = qGreen(px) / 255.0;
            const double B = qBlue(px) / 255.0;
            // For pure blue Y is 0.0722, so the first vectorscope coordinate is 0.9278 / 1.8556 =
            // 0.5.
            const double Y = kR * R + kG * G + kB * B;
            column.append(Y);
            // A coarser grid for the vectorscope keeps its point count small.
            if (c % 4 == 0 && r % 2 == 0)
                data.vectorscopePoints.append(QPointF((B - Y) / 1.8556, (R - Y) / 1.5748));
        }
        data.waveformRows.append(std::move(column));
    }
    return data;
}

} // namespace oryn
