/*
 * Blends two 4:2:0 frames of equal size into a new frame, sample by sample. The mix call turns the
 * weight into 1/256 steps and returns an input picture when the step count reaches either end.
 * Otherwise it takes a buffer from the pool, lays three planes out in it and fills each one line
 * by line. The pool serves one frame size at a time and is rebuilt when the size changes.
 */
#include "Platform/Media/DecodedFrameMixer.h"

extern "C" {
#include <libavutil/buffer.h>
#include <libavutil/frame.h>
#include <libavutil/pixfmt.h>
}

#include <algorithm>
#include <cmath>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace oryn {

namespace {

// Lines start on 64-byte boundaries, as a decoder's do.
constexpr int kAlign = 64;

int aligned(int bytes)
{
    return (bytes + kAlign - 1) / kAlign * kAlign;
}

// One line of one plane. Sums stay below 2^16 (255 × 256 + 128), so the lanes are
// 16 bits wide; an even mix is the rounded-up mean, the same sum halved.
void mixLine(const uint8_t* a, const uint8_t* b, uint8_t* out, int n, uint16_t wb)
{
    // The two weights add up to 256, so equal samples come out unchanged. With wb = 64, samples 10
    // and 13 give (10 × 192 + 13 × 64 + 128) >> 8 = 11.
    const uint16_t wa = uint16_t(256 - wb);
    int i = 0;
#if defined(__SSE2__)
    if (wb == 128) {
        for (; i + 16 <= n; i += 16) {
            const __m128i va = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i));
            const __m128i vb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_avg_epu8(va, vb));
        }
    } else {
        const __m128i zero = _mm_setzero_si128();
        const __m128i mulA = _mm_set1_epi16(short(wa));
        const __m128i mulB = _mm_set1_epi16(short(wb));
        const __m128i half = _mm_set1_epi16(128);
        for (; i + 16 <= n; i += 16) {
            const __m128i va = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i));
            const __m128i vb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
            const auto mixed = [&](__m128i x, __m128i y) {
                const __m128i sum =
                    _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(x, mulA), _mm_mullo_epi16(y, mulB)), half);
                // The sums can pass 32767, which a signed lane holds as negative, so the shift
                // must be the logical one. It leaves at most 255, and the signed-input pack below
                // never saturates.
                return _mm_srli_epi16(sum, 8);
            };
            const __m128i low = mixed(_mm_unpacklo_epi8(va, zero), _mm_unpacklo_epi8(vb, zero));
            const __m128i high = mixed(_mm_unpackhi_epi8(va, zero), _mm_unpackhi_epi8(vb, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(low, high));
        }
    }
#endif
    // Takes the last n % 16 samples, or the whole line without SSE2, with the same rounding as the
    // vector loops.
    for (; i < n; ++i)
        out[i] = uint8_t(uint16_t(uint16_t(a[i]) * wa + uint16_t(b[i]) * wb + 128) >> 8);
}

// Each frame steps by its own line size, since a decoder's stride may differ from the pool's.
void mixPlane(const AVFrame* a, const AVFrame* b, AVFrame* out, int plane, int width, int height, uint16_t wb)
{
    for (int y = 0; y < height; ++y)
        mixLine(a->data[plane] + qsizetype(y) * a->linesize[plane], b->data[plane] + qsizetype(y) * b->linesize[plane],
                out->data[plane] + qsizetype(y) * out->linesize[plane], width, wb);
}

} // namespace

struct DecodedFrameMixer::Pool {
    AVBufferPool* buffers = nullptr;
    int width = 0;
    int height = 0;

    ~Pool() { release(); }
    // Buffers still held elsewhere keep the pool's memory until they come back.
    void release()
    {
        if (buffers)
            av_buffer_pool_uninit(&buffers);
        buffers = nullptr;
    }
    int lumaStride() const { return aligned(width); }
    int chromaStride() const { return aligned((width + 1) / 2); }
    size_t bytes() const
    {
        // The extra kAlign bytes leave room to move the first plane up to a 64-byte boundary. A
        // width of 1918 gives strides of 1920 for luma and 960 for chroma.
        return size_t(lumaStride()) * size_t(height) + 2 * size_t(chromaStride()) * size_t((height + 1) / 2) + kAlign;
    }
    AVBufferRef* take(int w, int h)
    {
        if (!buffers || w != width || h != height) {
            // The size must be stored before the new pool is made, because bytes() reads it. If
            // making the pool fails, buffers stays null and the next call tries again.
            release();
            width = w;
            height = h;
            buffers = av_buffer_pool_init(bytes(), nullptr);
        }
        return buffers ? av_buffer_pool_get(buffers) : nullptr;
    }
};

DecodedFrameMixer::DecodedFrameMixer()
    : m_pool(std::make_unique<Pool>())
{
}

DecodedFrameMixer::~DecodedFrameMixer() = default;

VideoPicture DecodedFrameMixer::mix(const VideoPicture& a, const VideoPicture& b, float weight)
{
    const AVFrame* fa = a.decodedFrame();
    const AVFrame* fb = b.decodedFrame();
    if (!fa || !fb || fa->format != AV_PIX_FMT_YUV420P || fb->format != AV_PIX_FMT_YUV420P || fa->width != fb->width
        || fa->height != fb->height)
        return {};
    // The weight of `b` as the RGB mix takes it: what is left after `a`'s share.
    const double w = std::isfinite(weight) ? std::clamp(double(weight), 0.0, 1.0) : 0.0;
    // The share of `a` is rounded and `b` gets the rest: a weight of 0.25 gives 256 − 192 = 64.
    // Weights up to 1/512 round to 0 and return `a`.
    const int wb = 256 - int(std::lround((1.0 - w) * 256.0));
    if (wb <= 0)
        return a;
    if (wb >= 256)
        return b;
    const int width = fa->width, height = fa->height;
    AVBufferRef* buffer = m_pool->take(width, height);
    if (!buffer)
        return {};
    AVFrame* out = av_frame_alloc();
    if (!out) {
        // No frame owns the buffer yet, so it has to be given back by hand here.
        av_buffer_unref(&buffer);
        return {};
    }
    out->format = AV_PIX_FMT_YUV420P;
    out->width = width;
    out->height = height;
    out->color_range = AVCOL_RANGE_MPEG;
    out->colorspace = AVCOL_SPC_BT709;
    // From here the frame owns the buffer reference, and freeing the frame drops it.
    out->buf[0] = buffer;
    const auto base = reinterpret_cast<uintptr_t>(buffer->data);
    // The outer remainder keeps an aligned address where it is, instead of moving it by 64. An
    // address 16 past a boundary moves up by 48.
    uint8_t* start = buffer->data + (kAlign - base % kAlign) % kAlign;
    const int chromaHeight = (height + 1) / 2;
    out->data[0] = start;
    out->linesize[0] = m_pool->lumaStride();
    out->data[1] = out->data[0] + qsizetype(out->linesize[0]) * height;
    out->linesize[1] = m_pool->chromaStride();
    out->data[2] = out->data[1] + qsizetype(out->linesize[1]) * chromaHeight;
    out->linesize[2] = m_pool->chromaStride();
    const auto weightOfB = uint16_t(wb);
    mixPlane(fa, fb, out, 0, width, height, weightOfB);
    mixPlane(fa, fb, out, 1, (width + 1) / 2, chromaHeight, weightOfB);
    mixPlane(fa, fb, out, 2, (width + 1) / 2, chromaHeight, weightOfB);
    VideoPicture mixed = VideoPicture::fromDecodedFrame(out);
    av_frame_free(&out);
    return mixed;
}

} // namespace oryn
