/*
 * Reduces pictures to a small palette by median cut, then rewrites pictures as indices into it.
 * build gathers pixels into 6-bit cells, splits the list of occupied cells into boxes and averages
 * each box into a colour. map sends every pixel, dithered or not, through nearest, which searches
 * the palette on the first request for a cell and afterwards answers from m_nearest. That table is
 * filled inside const methods and belongs to one set of colours, so changing m_colours would mean
 * resetting it.
 */
#include "Platform/Media/GifPalette.h"

#include <algorithm>
#include <array>
#include <limits>

namespace oryn {

namespace {

constexpr int kCellBits = 6;
constexpr int kCells = 1 << (3 * kCellBits);

// Packs the top six bits of each channel into one index, red highest: (255, 128, 3) gives 63, 32
// and 0, so 63 × 4096 + 32 × 64 + 0 = 260096. Channels must be 0 to 255, or the index leaves the
// tables of kCells entries.
int cellOf(int r, int g, int b)
{
    constexpr int shift = 8 - kCellBits;
    return ((r >> shift) << (2 * kCellBits)) | ((g >> shift) << kCellBits) | (b >> shift);
}

/// The pixels of one 6-bit cell: how many, and the sums of their channels.
struct Cell {
    quint32 count = 0;
    quint64 sum[3] = {0, 0, 0};
};

/// One occupied cell as a weighted point.
struct Entry {
    double mean[3];
    double sum[3];
    double count;
};

// A half-open range of the entries list; the boxes divide that list between them without overlap.
struct Box {
    qsizetype begin = 0;
    qsizetype end = 0;
    double error = 0;
    int axis = 0;

    bool splittable() const { return end - begin >= 2; }
};

// Sets the error to the cells' weighted squared distance from their mean, summed over the
// channels. Per channel that is the sum of squares less the squared sum over the count: one pixel
// each at 10 and 20 gives 500 − 900 / 2 = 50.
void measure(Box& box, const std::vector<Entry>& entries)
{
    double n = 0, s[3] = {0, 0, 0}, sq[3] = {0, 0, 0};
    for (qsizetype i = box.begin; i < box.end; ++i) {
        const Entry& e = entries[size_t(i)];
        n += e.count;
        for (int c = 0; c < 3; ++c) {
            s[c] += e.mean[c] * e.count;
            sq[c] += e.mean[c] * e.mean[c] * e.count;
        }
    }
    box.error = 0;
    double widest = -1;
    for (int c : {1, 0, 2}) { // green first: the eye sees its steps soonest
        const double spread = n > 0 ? sq[c] - s[c] * s[c] / n : 0;
        box.error += spread;
        // Strictly greater, so on a tie the channel tried earlier stays the axis.
        if (spread > widest) {
            widest = spread;
            box.axis = c;
        }
    }
}

// The Bayer 8 × 8 threshold of a pixel, centred on zero (−8 … 7).
int bayer(int x, int y)
{
    static constexpr std::array<int, 64> matrix{0,  32, 8,  40, 2,  34, 10, 42, 48, 16, 56, 24, 50, 18, 58, 26,
                                                12, 44, 4,  36, 14, 46, 6,  38, 60, 28, 52, 20, 62, 30, 54, 22,
                                                3,  35, 11, 43, 1,  33, 9,  41, 51, 19, 59, 27, 49, 17, 57, 25,
                                                15, 47, 7,  39, 13, 45, 5,  37, 63, 31, 55, 23, 61, 29, 53, 21};
    return matrix[size_t((y & 7) * 8 + (x & 7))] / 4 - 8;
}

} // namespace

GifPalette GifPalette::build(const QList<QImage>& pictures, int colours)
{
    colours = std::clamp(colours, 1, kMaxColours);
    std::vector<Cell> cells(kCells);
    for (const QImage& picture : pictures) {
        // The rows are read as QRgb below, which both of these formats allow without a conversion.
        const QImage image = picture.format() == QImage::Format_RGB32 || picture.format() == QImage::Format_ARGB32
            ? picture
            : picture.convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                const int r = qRed(row[x]), g = qGreen(row[x]), b = qBlue(row[x]);
                Cell& cell = cells[size_t(cellOf(r, g, b))];
                ++cell.count;
                cell.sum[0] += quint64(r);
                cell.sum[1] += quint64(g);
                cell.sum[2] += quint64(b);
            }
        }
    }
    std::vector<Entry> entries;
    for (const Cell& cell : cells) {
        if (cell.count == 0)
            continue;
        Entry e{};
        e.count = double(cell.count);
        for (int c = 0; c < 3; ++c) {
            e.sum[c] = double(cell.sum[c]);
            e.mean[c] = e.sum[c] / e.count;
        }
        entries.push_back(e);
    }
    GifPalette palette;
    palette.m_nearest.assign(kCells, -1);
    if (entries.empty()) {
        palette.m_colours = {qRgb(0, 0, 0)};
        return palette;
    }

    QList<Box> boxes;
    Box all;
    all.end = qsizetype(entries.size());
    measure(all, entries);
    boxes.append(all);
    // Each pass replaces one box by two. It ends early once every box holds a single cell, so
    // colours that share a cell always share a palette entry.
    while (boxes.size() < colours) {
        qsizetype pick = -1;
        for (qsizetype i = 0; i < boxes.size(); ++i)
            if (boxes[i].splittable() && (pick < 0 || boxes[i].error > boxes[pick].error))
                pick = i;
        if (pick < 0)
            break;
        // A copy, because the slot in the list is overwritten and the list may reallocate before
        // the pass ends.
        Box box = boxes[pick];
        const int axis = box.axis;
        // Only this box's range is reordered, so the ranges of the other boxes stay valid.
        std::sort(entries.begin() + box.begin, entries.begin() + box.end,
                  [axis](const Entry& a, const Entry& b) { return a.mean[axis] < b.mean[axis]; });
        double total = 0;
        for (qsizetype i = box.begin; i < box.end; ++i)
            total += entries[size_t(i)].count;
        // The weighted median, leaving at least one cell on each side.
        double running = 0;
        qsizetype split = box.begin + 1;
        // Stopping before the last cell keeps the upper box from being empty: with counts 1, 1, 6
        // the half, 4, is never reached, and the split falls before the 6.
        for (qsizetype i = box.begin; i < box.end - 1; ++i) {
            running += entries[size_t(i)].count;
            split = i + 1;
            if (running >= total / 2)
                break;
        }
        Box low{box.begin, split, 0, 0}, high{split, box.end, 0, 0};
        measure(low, entries);
        measure(high, entries);
        boxes[pick] = low;
        boxes.append(high);
    }
    for (const Box& box : std::as_const(boxes)) {
        double n = 0, s[3] = {0, 0, 0};
        for (qsizetype i = box.begin; i < box.end; ++i) {
            const Entry& e = entries[size_t(i)];
            n += e.count;
            for (int c = 0; c < 3; ++c)
                s[c] += e.sum[c];
        }
        // Every box has at least one occupied cell, so n is never zero here. Adding 0.5 rounds to
        // the nearest integer.
        const auto channel = [&](int c) { return std::clamp(int(s[c] / n + 0.5), 0, 255); };
        palette.m_colours.append(qRgb(channel(0), channel(1), channel(2)));
    }
    return palette;
}

int GifPalette::nearest(int red, int green, int blue) const
{
    const int cell = cellOf(red, green, blue);
    if (m_nearest.empty())
        m_nearest.assign(kCells, -1);
    int16_t& known = m_nearest[size_t(cell)];
    if (known >= 0)
        return known;
    // The cell's centre stands for every colour in it.
    constexpr int half = 1 << (8 - kCellBits - 1);
    // Clearing the low two bits and adding 2 takes a red of 201 to 202. The remembered answer
    // therefore doesn't depend on which colour of the cell was asked for first.
    const int r = (red & ~((1 << (8 - kCellBits)) - 1)) + half;
    const int g = (green & ~((1 << (8 - kCellBits)) - 1)) + half;
    const int b = (blue & ~((1 << (8 - kCellBits)) - 1)) + half;
    int best = 0;
    int bestDistance = std::numeric_limits<int>::max();
    for (qsizetype i = 0; i < m_colours.size(); ++i) {
        const QRgb p = m_colours[i];
        const int dr = qRed(p) - r, dg = qGreen(p) - g, db = qBlue(p) - b;
        const int distance = dr * dr + dg * dg + db * db;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = int(i);
        }
    }
    known = int16_t(best);
    return best;
}

// The caller provides room in out for every row; bytes between the picture's width and the stride
// are left untouched.
void GifPalette::map(const QImage& picture, Dither dither, uint8_t* out, int stride) const
{
    const QImage image = picture.format() == QImage::Format_RGB32 || picture.format() == QImage::Format_ARGB32
        ? picture
        : picture.convertToFormat(QImage::Format_RGB32);
    const int w = image.width();
    const int h = image.height();
    if (dither != Dither::floydSteinberg) {
        for (int y = 0; y < h; ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            uint8_t* target = out + qsizetype(y) * stride;
            for (int x = 0; x < w; ++x) {
                // One offset goes to all three channels, and the clamp keeps the sum within what
                // cellOf accepts.
                const int t = dither == Dither::ordered ? bayer(x, y) : 0;
                target[x] =
                    uint8_t(nearest(std::clamp(qRed(row[x]) + t, 0, 255), std::clamp(qGreen(row[x]) + t, 0, 255),
                                    std::clamp(qBlue(row[x]) + t, 0, 255)));
            }
        }
        return;
    }
    // Errors in sixteenths, one row ahead; a column of slack on each side.
    std::vector<int> current(size_t(w + 2) * 3, 0), next(size_t(w + 2) * 3, 0);
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        uint8_t* target = out + qsizetype(y) * stride;
        // After the swap this buffer still holds the errors of the row just finished.
        std::fill(next.begin(), next.end(), 0);
        for (int x = 0; x < w; ++x) {
            int* here = &current[size_t(x + 1) * 3];
            const int source[3] = {qRed(row[x]), qGreen(row[x]), qBlue(row[x])};
            int value[3];
            // Adding 8 before the shift rounds the sixteenths to the nearest whole step: 24
            // becomes 2, and 7 becomes 0.
            for (int c = 0; c < 3; ++c)
                value[c] = std::clamp(source[c] + ((here[c] + 8) >> 4), 0, 255);
            const int index = nearest(value[0], value[1], value[2]);
            target[x] = uint8_t(index);
            const QRgb chosen = m_colours[index];
            // Measured from the clamped value, so what clamping cut off is not passed on to the
            // neighbours.
            const int error[3] = {value[0] - qRed(chosen), value[1] - qGreen(chosen), value[2] - qBlue(chosen)};
            int* right = here + 3;
            int* below = &next[size_t(x + 1) * 3];
            // The weights 7, 3, 5 and 1 add up to 16, so the whole error is handed on. An error of
            // 4 adds 28, 12, 20 and 4 sixteenths. Shares beyond the left or right edge land in the
            // slack columns, which are never read.
            for (int c = 0; c < 3; ++c) {
                right[c] += error[c] * 7;
                below[c - 3] += error[c] * 3;
                below[c] += error[c] * 5;
                below[c + 3] += error[c];
            }
        }
        std::swap(current, next);
    }
}

} // namespace oryn
