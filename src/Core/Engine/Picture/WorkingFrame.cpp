#include "Core/Engine/Picture/WorkingFrame.h"

#include "Platform/Foundation/WorkPools.h"
#include "Platform/Media/FramePool.h"

#include <QRgba64>

#include <algorithm>

#if defined(__SSE2__) && Q_BYTE_ORDER == Q_LITTLE_ENDIAN
#include <emmintrin.h>
#define ORYN_FRAME_SSE2 1
#else
#define ORYN_FRAME_SSE2 0
#endif

namespace oryn::WorkingFrame {

namespace {

// Runs `rows(from, to)` over `height` rows in bands on the compute threads.
template <class Rows>
void inBands(int height, Rows&& rows)
{
    const int bands = std::clamp(height / 64, 1, WorkPools::computeThreads());
    if (bands <= 1) {
        rows(0, height);
        return;
    }
    WorkPools::shareRuns(bands, [&](int band) { rows(height * band / bands, height * (band + 1) / bands); });
}

/// One row of 32-bit pixels widened to working pixels (v × 257); `opaque` sets
/// every alpha to full.
void widenRow(const QRgb* in, QRgba64* out, int width, bool opaque)
{
    int x = 0;
#if ORYN_FRAME_SSE2
    const __m128i fullAlpha = opaque ? _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0) : _mm_setzero_si128();
    for (; x + 4 <= width; x += 4) {
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x));
        // A byte next to itself is its value times 257; B, G, R, A becomes R, G, B, A.
        const auto wide = [&](__m128i words) {
            words = _mm_shufflehi_epi16(_mm_shufflelo_epi16(words, _MM_SHUFFLE(3, 0, 1, 2)), _MM_SHUFFLE(3, 0, 1, 2));
            return _mm_or_si128(words, fullAlpha);
        };
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), wide(_mm_unpacklo_epi8(p, p)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x + 2), wide(_mm_unpackhi_epi8(p, p)));
    }
#endif
    for (; x < width; ++x) {
        QRgba64 pixel = QRgba64::fromArgb32(in[x]);
        if (opaque)
            pixel.setAlpha(0xffff);
        out[x] = pixel;
    }
}

/// One row of working pixels to opaque 32-bit ones, each channel rounded to 8
/// bits as `QRgba64::toArgb32` rounds it.
void narrowRow(const QRgba64* in, QRgb* out, int width)
{
    int x = 0;
#if ORYN_FRAME_SSE2
    const __m128i low = _mm_set1_epi16(0xff), half = _mm_set1_epi16(128);
    const __m128i opaque = _mm_set1_epi32(int(0xff000000u));
    // (v + 128 − ⌊(v + 128) / 256⌋) / 256 without leaving 16 bits: ⌊(v + 128) / 256⌋
    // is v / 256 plus one where the low byte is 128 or more.
    const auto eight = [&](__m128i v) {
        const __m128i carried = _mm_add_epi16(_mm_srli_epi16(v, 8), _mm_srli_epi16(_mm_and_si128(v, low), 7));
        const __m128i bits = _mm_srli_epi16(_mm_add_epi16(_mm_sub_epi16(v, carried), half), 8);
        return _mm_shufflehi_epi16(_mm_shufflelo_epi16(bits, _MM_SHUFFLE(3, 0, 1, 2)), _MM_SHUFFLE(3, 0, 1, 2));
    };
    for (; x + 4 <= width; x += 4) {
        const __m128i p01 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x));
        const __m128i p23 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x + 2));
        const __m128i packed = _mm_or_si128(_mm_packus_epi16(eight(p01), eight(p23)), opaque);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), packed);
    }
#endif
    for (; x < width; ++x) {
        QRgba64 pixel = in[x];
        pixel.setAlpha(0xffff);
        out[x] = pixel.toArgb32();
    }
}

} // namespace

QImage transparent(QSize size)
{
    QImage image = FramePool::take(size, kFormat);
    image.fill(Qt::transparent);
    return image;
}

QImage fromPicture(const QImage& picture)
{
    if (picture.format() == kFormat || picture.isNull())
        return picture;
    const bool opaque = picture.format() == QImage::Format_RGB32;
    if (!opaque && picture.format() != QImage::Format_ARGB32_Premultiplied)
        return picture.convertToFormat(kFormat);
    // A decoded 32-bit picture: each 8-bit value v widens to v × 257 (premultiplied
    // stays premultiplied), into pooled memory, bands side by side.
    QImage out = FramePool::take(picture.size(), kFormat);
    if (out.isNull())
        return picture.convertToFormat(kFormat);
    const int width = picture.width();
    uchar* const bits = out.bits();
    const qsizetype stride = out.bytesPerLine();
    inBands(picture.height(), [&](int from, int to) {
        for (int y = from; y < to; ++y) {
            widenRow(reinterpret_cast<const QRgb*>(picture.constScanLine(y)),
                     reinterpret_cast<QRgba64*>(bits + stride * y), width, opaque);
        }
    });
    return out;
}

QImage toOutput(const QImage& working)
{
    if (working.isNull())
        return {};
    // Transparent parts show black. Over opaque black a premultiplied colour stays
    // what it is, so each pixel keeps its colour channels, becomes opaque and drops
    // to 8 bits once; bands of rows go to the compute threads.
    const QImage source = fromPicture(working);
    QImage out = FramePool::take(source.size(), QImage::Format_RGB32);
    if (out.isNull())
        return {};
    const int width = source.width();
    uchar* const bits = out.bits();
    const qsizetype stride = out.bytesPerLine();
    inBands(source.height(), [&](int from, int to) {
        for (int y = from; y < to; ++y) {
            narrowRow(reinterpret_cast<const QRgba64*>(source.constScanLine(y)),
                      reinterpret_cast<QRgb*>(bits + stride * y), width);
        }
    });
    return out;
}

} // namespace oryn::WorkingFrame
