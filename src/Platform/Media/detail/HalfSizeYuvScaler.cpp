#include "Platform/Media/detail/HalfSizeYuvScaler.h"

#include <immintrin.h>

#include <algorithm>
#include <cmath>

namespace oryn::media_detail {

namespace {

constexpr int kTaps = 8;
constexpr int kAcrossOne = 1 << 14; // horizontal weights' sum
constexpr int kDownOne = 1 << 12; // vertical weights' sum
constexpr int kAcrossShift = 7; // 8-bit samples × 14-bit weights to 15-bit lines
constexpr int kDownShift = 19; // 15-bit lines × 12-bit weights to 8 bits
constexpr int kDownRound = 1 << (kDownShift - 1);

// The bicubic kernel with B = 0 and C = 0.6 at distance `d` (in output samples).
double bicubic(double d)
{
    constexpr double B = 0.0, C = 0.6;
    d = std::abs(d);
    if (d < 1.0)
        return ((12 - 9 * B - 6 * C) * d * d * d + (-18 + 12 * B + 6 * C) * d * d + (6 - 2 * B)) / 6.0;
    if (d < 2.0)
        return ((-B - 6 * C) * d * d * d + (6 * B + 30 * C) * d * d + (-12 * B - 48 * C) * d + (8 * B + 24 * C)) / 6.0;
    return 0.0;
}

// The weights for halving `length` samples, as the general scaler lays them out:
// output i is centred on source position 2·i + 0.5 and reads samples 2·i − 3 …
// 2·i + 4; taps past an edge add to the edge sample, the window then starting at
// that edge. Weights are made to sum to `one` by passing each rounding error on to
// the next tap.
HalfSizeYuvScaler::Taps tapsFor(int length, int one)
{
    HalfSizeYuvScaler::Taps taps;
    const int outputs = length / 2;
    taps.sourceLength = length;
    taps.first.resize(size_t(outputs));
    taps.weights.resize(size_t(outputs));
    for (int i = 0; i < outputs; ++i) {
        const int start = 2 * i - 3;
        const int first = std::clamp(start, 0, length - kTaps);
        double folded[kTaps] = {};
        double sum = 0;
        for (int j = 0; j < kTaps; ++j) {
            const double w = bicubic((double(start + j) - (2.0 * i + 0.5)) * 0.5);
            const int sample = std::clamp(start + j, 0, length - 1);
            folded[sample - first] += w;
            sum += w;
        }
        double error = 0;
        for (int j = 0; j < kTaps; ++j) {
            const double v = folded[j] * one / sum + error;
            const double rounded = v >= 0 ? std::floor(v + 0.5) : -std::floor(-v + 0.5);
            taps.weights[size_t(i)][size_t(j)] = int16_t(rounded);
            error = v - rounded;
        }
        taps.first[size_t(i)] = first;
    }
    // The outputs whose window lies inside the line all share the middle weights.
    taps.plainFrom = std::min(2, outputs);
    taps.plainTo = std::max(taps.plainFrom, std::min(outputs, (length - 5) / 2 + 1));
    const int middle = outputs / 2;
    for (int i = taps.plainFrom; i < taps.plainTo; ++i) {
        if (taps.weights[size_t(i)] != taps.weights[size_t(middle)] || taps.first[size_t(i)] != 2 * i - 3) {
            taps.plainTo = taps.plainFrom; // never: every such window is the same
            break;
        }
    }
    return taps;
}

inline int16_t acrossSample(const uint8_t* line, const HalfSizeYuvScaler::Taps& taps, int i)
{
    const uint8_t* s = line + taps.first[size_t(i)];
    const auto& w = taps.weights[size_t(i)];
    int sum = 0;
    for (int j = 0; j < kTaps; ++j)
        sum += int(s[j]) * w[size_t(j)];
    return int16_t(std::clamp(sum >> kAcrossShift, -32768, 32767));
}

void acrossPortable(const uint8_t* line, const HalfSizeYuvScaler::Taps& taps, int16_t* out)
{
    const int outputs = taps.sourceLength / 2;
    for (int i = 0; i < outputs; ++i)
        out[i] = acrossSample(line, taps, i);
}

void downPortable(const int16_t* const lines[kTaps], const std::array<int16_t, 8>& w, int width, uint8_t* out)
{
    for (int x = 0; x < width; ++x) {
        int sum = kDownRound;
        for (int j = 0; j < kTaps; ++j)
            sum += int(lines[j][x]) * w[size_t(j)];
        out[x] = uint8_t(std::clamp(sum >> kDownShift, 0, 255));
    }
}

__attribute__((target("avx2"))) inline __m256i pairOf(int16_t a, int16_t b)
{
    return _mm256_set1_epi32(int(uint32_t(uint16_t(a)) | (uint32_t(uint16_t(b)) << 16)));
}

// Eight outputs from the 22 samples at `a`: pairs of samples times pairs of weights.
__attribute__((target("avx2"))) inline __m256i acrossEight(const uint8_t* a, __m256i w01, __m256i w23, __m256i w45,
                                                           __m256i w67)
{
    const __m256i s0 = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a)));
    const __m256i s2 = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a + 2)));
    const __m256i s4 = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a + 4)));
    const __m256i s6 = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a + 6)));
    const __m256i sum = _mm256_add_epi32(_mm256_add_epi32(_mm256_madd_epi16(s0, w01), _mm256_madd_epi16(s2, w23)),
                                         _mm256_add_epi32(_mm256_madd_epi16(s4, w45), _mm256_madd_epi16(s6, w67)));
    return _mm256_srai_epi32(sum, kAcrossShift);
}

__attribute__((target("avx2"))) void acrossAvx2(const uint8_t* line, const HalfSizeYuvScaler::Taps& taps, int16_t* out)
{
    const int outputs = taps.sourceLength / 2;
    int i = 0;
    for (; i < taps.plainFrom; ++i)
        out[i] = acrossSample(line, taps, i);
    if (taps.plainTo > taps.plainFrom) {
        const auto& w = taps.weights[size_t(taps.plainFrom)];
        const __m256i w01 = pairOf(w[0], w[1]), w23 = pairOf(w[2], w[3]), w45 = pairOf(w[4], w[5]),
                      w67 = pairOf(w[6], w[7]);
        for (; i + 16 <= taps.plainTo; i += 16) {
            const uint8_t* a = line + 2 * i - 3;
            const __m256i low = acrossEight(a, w01, w23, w45, w67);
            const __m256i high = acrossEight(a + 16, w01, w23, w45, w67);
            // Packing works within each half: put the four quarters back in order.
            const __m256i packed = _mm256_permute4x64_epi64(_mm256_packs_epi32(low, high), 0xD8);
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), packed);
        }
    }
    for (; i < outputs; ++i)
        out[i] = acrossSample(line, taps, i);
}

__attribute__((target("avx2"))) void downAvx2(const int16_t* const lines[kTaps], const std::array<int16_t, 8>& w,
                                              int width, uint8_t* out)
{
    __m256i weights[kTaps / 2];
    for (int k = 0; k < kTaps / 2; ++k)
        weights[k] = pairOf(w[size_t(2 * k)], w[size_t(2 * k + 1)]);
    const __m256i round = _mm256_set1_epi32(kDownRound);
    int x = 0;
    for (; x + 16 <= width; x += 16) {
        __m256i low = round, high = round;
        for (int k = 0; k < kTaps / 2; ++k) {
            const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(lines[2 * k] + x));
            const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(lines[2 * k + 1] + x));
            low = _mm256_add_epi32(low, _mm256_madd_epi16(_mm256_unpacklo_epi16(a, b), weights[k]));
            high = _mm256_add_epi32(high, _mm256_madd_epi16(_mm256_unpackhi_epi16(a, b), weights[k]));
        }
        // Unpacking and packing both work within each half, so the order comes back.
        const __m256i words =
            _mm256_packs_epi32(_mm256_srai_epi32(low, kDownShift), _mm256_srai_epi32(high, kDownShift));
        const __m256i bytes = _mm256_permute4x64_epi64(_mm256_packus_epi16(words, words), 0x08);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm256_castsi256_si128(bytes));
    }
    if (x < width) {
        const int16_t* rest[kTaps];
        for (int j = 0; j < kTaps; ++j)
            rest[j] = lines[j] + x;
        downPortable(rest, w, width - x, out + x);
    }
}

} // namespace

bool HalfSizeYuvScaler::fits(int width, int height)
{
    return width >= 16 && height >= 16 && width % 2 == 0 && height % 2 == 0;
}

bool HalfSizeYuvScaler::halve(const uint8_t* source, int sourceStride, int width, int height, uint8_t* target,
                              int targetStride)
{
    static const bool hasAvx2 = __builtin_cpu_supports("avx2");
    return run(hasAvx2, source, sourceStride, width, height, target, targetStride);
}

bool HalfSizeYuvScaler::halvePortable(const uint8_t* source, int sourceStride, int width, int height, uint8_t* target,
                                      int targetStride)
{
    return run(false, source, sourceStride, width, height, target, targetStride);
}

bool HalfSizeYuvScaler::run(bool vector, const uint8_t* source, int sourceStride, int width, int height,
                            uint8_t* target, int targetStride)
{
    if (!source || !target || !fits(width, height))
        return false;
    if (m_across.sourceLength != width)
        m_across = tapsFor(width, kAcrossOne);
    if (m_down.sourceLength != height)
        m_down = tapsFor(height, kDownOne);
    const int outWidth = width / 2;
    const int outHeight = height / 2;
    // Source line r, halved across, is kept in slot r mod 8 until no output needs it.
    m_lines.resize(size_t(kTaps) * size_t(outWidth));
    auto slot = [&](int line) { return m_lines.data() + size_t(line % kTaps) * size_t(outWidth); };
    int next = 0; // the first source line not yet halved across
    for (int y = 0; y < outHeight; ++y) {
        const int first = m_down.first[size_t(y)];
        for (; next < first + kTaps; ++next) {
            const uint8_t* line = source + qsizetype(next) * sourceStride;
            if (vector)
                acrossAvx2(line, m_across, slot(next));
            else
                acrossPortable(line, m_across, slot(next));
        }
        const int16_t* lines[kTaps];
        for (int j = 0; j < kTaps; ++j)
            lines[j] = slot(first + j);
        uint8_t* out = target + qsizetype(y) * targetStride;
        if (vector)
            downAvx2(lines, m_down.weights[size_t(y)], outWidth, out);
        else
            downPortable(lines, m_down.weights[size_t(y)], outWidth, out);
    }
    return true;
}

} // namespace oryn::media_detail
