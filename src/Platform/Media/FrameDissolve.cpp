#include "Platform/Media/FrameDissolve.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace oryn {

namespace {

// Weights in 1/256 steps from the running sum, so that they add up to the rounded
// total: 0.5 and 0.5 give 128 and 128, never 129 and 129.
std::vector<quint16> fixedWeights(const QList<float>& weights)
{
    std::vector<quint16> out;
    double sum = 0;
    int given = 0;
    for (float w : weights) {
        sum = std::min(1.0, sum + std::clamp(double(std::isfinite(w) ? w : 0.0f), 0.0, 1.0));
        const int upTo = int(std::lround(sum * 256.0));
        out.push_back(quint16(upTo - given));
        given = upTo;
    }
    return out;
}

// Straight loops over the rows' bytes in 16-bit lanes, which the compiler turns
// into vector code (this file is built for it; see src/CMakeLists.txt): a whole
// number of 1/256 steps keeps every sum below 2^16 (255 × 256 + 128), and the
// results are the same at any optimisation level.

// Two frames, the mix of every slowed-down or dissolving picture: each byte
// (a × wa + b × wb + 128) >> 8 in one pass.
void mixRow(const uchar* a, const uchar* b, uchar* out, int bytes, quint16 wa, quint16 wb)
{
    for (int i = 0; i < bytes; ++i)
        out[i] = uchar(quint16(quint16(quint16(a[i]) * wa) + quint16(quint16(b[i]) * wb) + quint16(128)) >> 8);
}

// Any number of frames: acc starts at one half; each frame adds value × weight.
void sumRow(const std::vector<const uchar*>& rows, const std::vector<quint16>& weights, uchar* out, int bytes,
            std::vector<quint16>& acc)
{
    quint16* a = acc.data();
    for (int i = 0; i < bytes; ++i)
        a[i] = quint16(128);
    for (size_t f = 0; f < rows.size(); ++f) {
        const uchar* in = rows[f];
        const quint16 w = weights[f];
        if (w == 0)
            continue;
        for (int i = 0; i < bytes; ++i)
            a[i] = quint16(a[i] + quint16(quint16(in[i]) * w));
    }
    for (int i = 0; i < bytes; ++i)
        out[i] = uchar(a[i] >> 8);
}

// The sums leave the unused alpha byte below 255 when the weights add up to less
// than 1; RGB32 wants it opaque.
void makeOpaque(uchar* row, int width)
{
    auto* line = reinterpret_cast<quint32*>(row);
    for (int x = 0; x < width; ++x)
        line[x] |= 0xff000000u;
}

} // namespace

QImage weightedSum(const QList<QImage>& frames, const QList<float>& weights)
{
    if (frames.isEmpty())
        return {};
    const QSize size = frames.first().size();
    QImage out(size, QImage::Format_RGB32);
    const std::vector<quint16> w = fixedWeights(weights.mid(0, frames.size()));
    std::vector<QImage> converted;
    std::vector<const QImage*> sources;
    converted.reserve(size_t(frames.size()));
    for (qsizetype i = 0; i < frames.size() && i < qsizetype(w.size()); ++i) {
        const QImage& f = frames[i];
        if (f.format() == QImage::Format_RGB32 && f.size() == size) {
            sources.push_back(&f);
        } else {
            converted.push_back(f.convertToFormat(QImage::Format_RGB32).scaled(size));
            sources.push_back(&converted.back());
        }
    }
    const int bytes = size.width() * 4;
    if (sources.size() == 2) {
        for (int y = 0; y < size.height(); ++y) {
            uchar* line = out.scanLine(y);
            mixRow(sources[0]->constScanLine(y), sources[1]->constScanLine(y), line, bytes, w[0], w[1]);
            makeOpaque(line, size.width());
        }
        return out;
    }
    std::vector<quint16> acc(static_cast<size_t>(bytes));
    std::vector<const uchar*> rows(sources.size());
    for (int y = 0; y < size.height(); ++y) {
        for (size_t f = 0; f < sources.size(); ++f)
            rows[f] = sources[f]->constScanLine(y);
        uchar* line = out.scanLine(y);
        sumRow(rows, w, line, bytes, acc);
        makeOpaque(line, size.width());
    }
    return out;
}

} // namespace oryn
