#include "Platform/Media/detail/HalfSizeYuvToRgb.h"

#include <algorithm>
#include <cmath>

namespace oryn::media_detail {

namespace {

// Fixed point: the sum of four luma samples and the centred chroma samples are
// weighed in units of 2^-18, so the four-sample mean needs no division of its own
// and the largest sum (about 1.5e8) stays well inside 32 bits.
constexpr int kShift = 18;
constexpr int kHalf = 1 << (kShift - 1);

struct Weights {
    int luma = 0; ///< per unit of the four-sample sum
    int lumaOffset = 0; ///< the sum that shows black
    int crToR = 0;
    int cbToG = 0;
    int crToG = 0;
    int cbToB = 0;
};

int fixed(double v)
{
    return int(std::lround(v * (1 << kShift)));
}

// The matrix and range the general converter uses: Y' = (Y − 16)·255/219 and
// chroma ·255/224 at limited range, plain values at full range.
Weights weightsOf(bool bt709, bool fullRange)
{
    const double kr = bt709 ? 0.2126 : 0.299;
    const double kb = bt709 ? 0.0722 : 0.114;
    const double kg = 1.0 - kr - kb;
    const double lumaScale = fullRange ? 1.0 : 255.0 / 219.0;
    const double chromaScale = fullRange ? 1.0 : 255.0 / 224.0;
    Weights w;
    w.luma = fixed(lumaScale / 4.0);
    w.lumaOffset = fullRange ? 0 : 4 * 16;
    w.crToR = fixed(2.0 * (1.0 - kr) * chromaScale);
    w.cbToG = fixed(2.0 * kb * (1.0 - kb) / kg * chromaScale);
    w.crToG = fixed(2.0 * kr * (1.0 - kr) / kg * chromaScale);
    w.cbToB = fixed(2.0 * (1.0 - kb) * chromaScale);
    return w;
}

inline uint32_t channel(int value)
{
    return uint32_t(std::clamp(value >> kShift, 0, 255));
}

// One output line from two luma lines and one chroma line. Plain loops over whole
// lines, so the compiler vectorises them (eight pixels a step in the AVX2 build).
template <int Step>
__attribute__((always_inline)) inline void lineOf(const uint8_t* __restrict top, const uint8_t* __restrict bottom,
                                                  const uint8_t* __restrict cb, const uint8_t* __restrict cr, int width,
                                                  const Weights w, uint32_t* __restrict out)
{
    for (int x = 0; x < width; ++x) {
        const int sum = int(top[2 * x]) + int(top[2 * x + 1]) + int(bottom[2 * x]) + int(bottom[2 * x + 1]);
        const int y = (sum - w.lumaOffset) * w.luma + kHalf;
        const int u = int(cb[Step * x]) - 128;
        const int v = int(cr[Step * x]) - 128;
        const uint32_t r = channel(y + w.crToR * v);
        const uint32_t g = channel(y - w.cbToG * u - w.crToG * v);
        const uint32_t b = channel(y + w.cbToB * u);
        out[x] = 0xff000000u | (r << 16) | (g << 8) | b;
    }
}

template <int Step>
__attribute__((always_inline)) inline void pictureOf(const HalfSizeYuvToRgb::Planes& p, int width, int height,
                                                     uchar* out, qsizetype outStride)
{
    const Weights w = weightsOf(p.bt709, p.fullRange);
    for (int row = 0; row < height; ++row) {
        const uint8_t* top = p.luma + qsizetype(2 * row) * p.lumaStride;
        lineOf<Step>(top, top + p.lumaStride, p.cb + qsizetype(row) * p.cbStride, p.cr + qsizetype(row) * p.crStride,
                     width, w, reinterpret_cast<uint32_t*>(out + qsizetype(row) * outStride));
    }
}

void portable(const HalfSizeYuvToRgb::Planes& p, int width, int height, uchar* out, qsizetype outStride)
{
    if (p.chromaStep == 2)
        pictureOf<2>(p, width, height, out, outStride);
    else
        pictureOf<1>(p, width, height, out, outStride);
}

__attribute__((target("avx2"))) void avx2(const HalfSizeYuvToRgb::Planes& p, int width, int height, uchar* out,
                                          qsizetype outStride)
{
    if (p.chromaStep == 2)
        pictureOf<2>(p, width, height, out, outStride);
    else
        pictureOf<1>(p, width, height, out, outStride);
}

} // namespace

void HalfSizeYuvToRgb::convert(const Planes& planes, int width, int height, uchar* out, qsizetype outStride)
{
    if (width <= 0 || height <= 0)
        return;
    static const bool hasAvx2 = __builtin_cpu_supports("avx2");
    if (hasAvx2)
        avx2(planes, width, height, out, outStride);
    else
        portable(planes, width, height, out, outStride);
}

void HalfSizeYuvToRgb::convertPortable(const Planes& planes, int width, int height, uchar* out, qsizetype outStride)
{
    if (width <= 0 || height <= 0)
        return;
    portable(planes, width, height, out, outStride);
}

} // namespace oryn::media_detail
