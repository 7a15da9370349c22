#include "Platform/Media/detail/YuvCells.h"

#include "Platform/Media/PictureCells.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <array>

namespace oryn::media_detail {

namespace {

/// The most cells a grid may have for the sums kept on the stack.
constexpr int kMostCells = 1024;

/// The sum of `n` bytes.
inline quint64 sumBytes(const uint8_t* p, int n)
{
    quint64 sum = 0;
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    __m128i acc = zero;
    for (; i + 16 <= n; i += 16)
        acc = _mm_add_epi64(acc, _mm_sad_epu8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i)), zero));
    if (i + 8 <= n) {
        acc = _mm_add_epi64(acc, _mm_sad_epu8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + i)), zero));
        i += 8;
    }
    sum = quint64(_mm_cvtsi128_si64(acc)) + quint64(_mm_cvtsi128_si64(_mm_unpackhi_epi64(acc, acc)));
#endif
    for (; i < n; ++i)
        sum += p[i];
    return sum;
}

/// Where each cell column starts on a line of `width` samples that stand for
/// `fullWidth` pixels `shift` times as many: the first sample x whose pixel
/// (x << shift) · columns / fullWidth is that column. One entry more closes the last.
void columnStarts(int width, int fullWidth, int shift, int columns, std::array<int, 65>& starts)
{
    int column = 0;
    starts[0] = 0;
    for (int x = 0; x < width && column < columns; ++x) {
        const int cell = std::min(int(qint64(x << shift) * columns / fullWidth), columns - 1);
        while (column < cell)
            starts[size_t(++column)] = x;
    }
    while (column < columns)
        starts[size_t(++column)] = width;
}

/// Sums of one plane per cell over evenly spaced lines, and how many samples each
/// cell's sum holds.
void sumPlane(const uint8_t* plane, int stride, int width, int height, int shiftX, int shiftY, int fullWidth,
              int fullHeight, int columns, int rows, int leastLinesPerCell, quint64* sums, quint64* counts)
{
    std::array<int, 65> starts{};
    columnStarts(width, fullWidth, shiftX, columns, starts);
    const int cellHeight = std::max(1, height / rows);
    const int step = std::max(1, cellHeight / leastLinesPerCell);
    for (int y = 0; y < height; y += step) {
        const int row = std::min(int(qint64(y << shiftY) * rows / fullHeight), rows - 1);
        const uint8_t* line = plane + qint64(y) * stride;
        for (int c = 0; c < columns; ++c) {
            const int from = starts[size_t(c)], to = starts[size_t(c + 1)];
            sums[row * columns + c] += sumBytes(line + from, to - from);
            counts[row * columns + c] += quint64(to - from);
        }
    }
}

} // namespace

bool YuvCells::measure(const Planes& planes, int columns, int rows, PictureCells& into)
{
    if (planes.width <= 0 || planes.height <= 0 || !planes.luma || !planes.cb || !planes.cr || columns > 64 || rows > 64
        || columns * rows > kMostCells || !into.reset(columns, rows)) {
        into.reset(0, 0);
        return false;
    }
    const int cells = columns * rows;
    // Only the grid's own cells are cleared: clearing every one costs more than the sums.
    std::array<quint64, kMostCells> ySum, yCount, cbSum, crSum, cCount, unused;
    for (auto* sums : {&ySum, &yCount, &cbSum, &crSum, &cCount, &unused})
        std::fill_n(sums->begin(), cells, 0);
    const int chromaWidth = (planes.width + (1 << planes.chromaShiftX) - 1) >> planes.chromaShiftX;
    const int chromaHeight = (planes.height + (1 << planes.chromaShiftY) - 1) >> planes.chromaShiftY;
    sumPlane(planes.luma, planes.lumaStride, planes.width, planes.height, 0, 0, planes.width, planes.height, columns,
             rows, 16, ySum.data(), yCount.data());
    sumPlane(planes.cb, planes.chromaStride, chromaWidth, chromaHeight, planes.chromaShiftX, planes.chromaShiftY,
             planes.width, planes.height, columns, rows, 8, cbSum.data(), cCount.data());
    sumPlane(planes.cr, planes.chromaStride, chromaWidth, chromaHeight, planes.chromaShiftX, planes.chromaShiftY,
             planes.width, planes.height, columns, rows, 8, crSum.data(), unused.data());

    // Normalised Y' (0…1) and Cb, Cr (−½…½) from code values, then R'G'B'.
    const double yOffset = planes.fullRange ? 0.0 : 16.0;
    const double yScale = planes.fullRange ? 255.0 : 219.0;
    const double cScale = planes.fullRange ? 255.0 : 224.0;
    double kr = 0.2126, kb = 0.0722;
    if (planes.matrix == Matrix::bt601) {
        kr = 0.299;
        kb = 0.114;
    } else if (planes.matrix == Matrix::bt2020) {
        kr = 0.2627;
        kb = 0.0593;
    }
    const double kg = 1.0 - kr - kb;
    for (int cell = 0; cell < cells; ++cell) {
        const double n = double(std::max<quint64>(yCount[size_t(cell)], 1));
        const double m = double(std::max<quint64>(cCount[size_t(cell)], 1));
        const double y = (double(ySum[size_t(cell)]) / n - yOffset) / yScale;
        const double cb = (double(cbSum[size_t(cell)]) / m - 128.0) / cScale;
        const double cr = (double(crSum[size_t(cell)]) / m - 128.0) / cScale;
        const double r = y + 2.0 * (1.0 - kr) * cr;
        const double b = y + 2.0 * (1.0 - kb) * cb;
        const double g = (y - kr * r - kb * b) / kg;
        into.rgb[size_t(3 * cell)] = float(std::clamp(r, 0.0, 1.0));
        into.rgb[size_t(3 * cell + 1)] = float(std::clamp(g, 0.0, 1.0));
        into.rgb[size_t(3 * cell + 2)] = float(std::clamp(b, 0.0, 1.0));
    }

    // The luma spread from Y' itself, on lines and columns spaced to read about
    // 256 × 144 samples of the picture.
    std::array<uint8_t, 256> binOf{};
    for (int v = 0; v < 256; ++v) {
        const double luma = (double(v) - yOffset) / yScale;
        binOf[size_t(v)] = uint8_t(std::clamp(int(luma * PictureCells::kLumaBins), 0, PictureCells::kLumaBins - 1));
    }
    // Neighbouring samples mostly share a value: four sets of counts of the code
    // values, one per sample of every four, keep each count from waiting for the
    // one before; they are taken to bins once, at the end.
    std::array<std::array<quint32, 256>, 4> lanes{};
    const int across = std::max(1, planes.width / 256), down = std::max(1, planes.height / 144);
    for (int y = 0; y < planes.height; y += down) {
        const uint8_t* line = planes.luma + qint64(y) * planes.lumaStride;
        int x = 0;
        for (; x + 3 * across < planes.width; x += 4 * across) {
            ++lanes[0][line[x]];
            ++lanes[1][line[x + across]];
            ++lanes[2][line[x + 2 * across]];
            ++lanes[3][line[x + 3 * across]];
        }
        for (; x < planes.width; x += across)
            ++lanes[0][line[x]];
    }
    std::array<quint64, PictureCells::kLumaBins> bins{};
    for (size_t v = 0; v < 256; ++v)
        bins[binOf[v]] += quint64(lanes[0][v]) + lanes[1][v] + lanes[2][v] + lanes[3][v];
    quint64 samples = 0;
    for (quint64 count : bins)
        samples += count;
    for (int k = 0; k < PictureCells::kLumaBins; ++k)
        into.lumaHistogram[size_t(k)] = float(double(bins[size_t(k)]) / double(std::max<quint64>(samples, 1)));
    return true;
}

} // namespace oryn::media_detail
