/*
 * Averages a picture's colours over a grid of cells and counts its luma into a histogram, in a
 * single pass over the pixels. `measure` has `reset` size and zero the members, gathers its sums
 * in locals, and writes means and shares only at the end, so nothing of an earlier picture remains
 * in a reused object.
 */
#include "Platform/Media/PictureCells.h"

#include <QImage>

#include <algorithm>

namespace oryn {

bool PictureCells::reset(int columnCount, int rowCount)
{
    lumaHistogram.fill(0.0f);
    if (columnCount <= 0 || rowCount <= 0) {
        columns = rows = 0;
        rgb.clear();
        return false;
    }
    columns = columnCount;
    rows = rowCount;
    rgb.assign(size_t(3 * columns * rows), 0.0f);
    return true;
}

bool PictureCells::measure(const QImage& picture, int columnCount, int rowCount)
{
    if (!reset(columnCount, rowCount))
        return false;
    // The grid is already sized here, so it is emptied again for `isNull()` to hold.
    if (picture.isNull() || picture.width() <= 0 || picture.height() <= 0) {
        reset(0, 0);
        return false;
    }
    const QImage rgb888 =
        picture.format() == QImage::Format_RGB888 ? picture : picture.convertToFormat(QImage::Format_RGB888);
    const int w = rgb888.width(), h = rgb888.height();
    std::vector<double> sums(rgb.size(), 0.0);
    std::vector<qint64> counts(size_t(columns * rows), 0);
    std::array<qint64, kLumaBins> bins{};
    for (int y = 0; y < h; ++y) {
        const uchar* line = rgb888.constScanLine(y);
        const int row = std::min(int(qint64(y) * rows / h), rows - 1);
        for (int x = 0; x < w; ++x) {
            const int cell = row * columns + std::min(int(qint64(x) * columns / w), columns - 1);
            const float r = line[3 * x], g = line[3 * x + 1], b = line[3 * x + 2];
            sums[size_t(3 * cell)] += r;
            sums[size_t(3 * cell + 1)] += g;
            sums[size_t(3 * cell + 2)] += b;
            ++counts[size_t(cell)];
            const float luma = r / 255.0f * 0.2126f + g / 255.0f * 0.7152f + b / 255.0f * 0.0722f;
            // Grey 128 gives 0.502 × 32 = 16.06, so bin 16; white reaches 32 and is held in bin
            // 31.
            ++bins[size_t(std::clamp(int(luma * float(kLumaBins)), 0, kLumaBins - 1))];
        }
    }
    for (size_t cell = 0; cell < counts.size(); ++cell) {
        // A cell without pixels divides by 1 × 255 instead of zero and stays black.
        const double n = double(std::max<qint64>(counts[cell], 1)) * 255.0;
        for (size_t c = 0; c < 3; ++c)
            rgb[3 * cell + c] = float(sums[3 * cell + c] / n);
    }
    const double pixels = double(qint64(w) * h);
    for (int k = 0; k < kLumaBins; ++k)
        lumaHistogram[size_t(k)] = float(double(bins[size_t(k)]) / pixels);
    return true;
}

} // namespace oryn
