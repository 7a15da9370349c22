#pragma once

#include <QRgba64>

#include <emmintrin.h>

/// Four 16-bit working pixels from lanes of SSE2 floats: included by the picture
/// kernels' SSE2 paths only.
namespace oryn::Rgba64Lanes {

/// Red, green, blue and alpha lanes (0…1, held to that range) rounded to 16 bits
/// and stored as four pixels at `px`.
inline void store(QRgba64* px, __m128 r, __m128 g, __m128 b, __m128 a)
{
    const __m128 zero = _mm_setzero_ps(), one = _mm_set1_ps(1.0f), full = _mm_set1_ps(65535.0f),
                 half = _mm_set1_ps(0.5f);
    const auto q = [&](__m128 v) { return _mm_add_ps(_mm_mul_ps(_mm_min_ps(one, _mm_max_ps(zero, v)), full), half); };
    r = q(r);
    g = q(g);
    b = q(b);
    a = q(a);
    _MM_TRANSPOSE4_PS(r, g, b, a);
    // 0…65535 in 32 bits to 16 bits: shifted into the signed range, packed, shifted back.
    const __m128i shift = _mm_set1_epi32(32768), back = _mm_set1_epi16(short(0x8000));
    const auto narrow = [&](__m128 first, __m128 second) {
        const __m128i packed = _mm_packs_epi32(_mm_sub_epi32(_mm_cvttps_epi32(first), shift),
                                               _mm_sub_epi32(_mm_cvttps_epi32(second), shift));
        return _mm_xor_si128(packed, back);
    };
    _mm_storeu_si128(reinterpret_cast<__m128i*>(px), narrow(r, g));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(px + 2), narrow(b, a));
}

} // namespace oryn::Rgba64Lanes
