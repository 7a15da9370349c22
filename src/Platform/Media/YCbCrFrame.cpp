/*
 * Turns a decoded FFmpeg frame into 16-bit luma and chroma planes together with its matrix,
 * transfer and range. `fromDecoded` checks the size, reads the tags through `tagsOf`, then either
 * copies planar samples unchanged or has swscale convert the picture to 8-bit 4:4:4 first. Width
 * and height are set only once planes can be delivered, so a result that failed on the way is null
 * by `isNull` even if its tags are filled.
 */
#include "Platform/Media/YCbCrFrame.h"

#include "Platform/Media/detail/FfmpegInput.h"

extern "C" {
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <cstring>

namespace oryn {

namespace {

// Without a tag known here the height decides: 576 lines or fewer read as bt601, 720 as bt709. RGB
// frames end up here too, and the answer then picks the matrix they are converted with.
YCbCrFrame::Matrix matrixOf(AVColorSpace space, int height)
{
    switch (space) {
    case AVCOL_SPC_BT709: return YCbCrFrame::Matrix::bt709;
    case AVCOL_SPC_BT2020_NCL:
    case AVCOL_SPC_BT2020_CL: return YCbCrFrame::Matrix::bt2020;
    case AVCOL_SPC_BT470BG:
    case AVCOL_SPC_SMPTE170M:
    case AVCOL_SPC_SMPTE240M:
    case AVCOL_SPC_FCC: return YCbCrFrame::Matrix::bt601;
    default: return height > 576 ? YCbCrFrame::Matrix::bt709 : YCbCrFrame::Matrix::bt601;
    }
}

YCbCrFrame::Transfer transferOf(AVColorTransferCharacteristic trc)
{
    switch (trc) {
    case AVCOL_TRC_SMPTE2084: return YCbCrFrame::Transfer::pq;
    case AVCOL_TRC_ARIB_STD_B67: return YCbCrFrame::Transfer::hlg;
    default: return YCbCrFrame::Transfer::standard;
    }
}

// Planar Y'CbCr whose samples are whole bytes or little-endian words, one per
// component and plane: read as it is.
bool isPlainPlanar(const AVPixFmtDescriptor* d)
{
    // The planar flag alone is not enough: NV12 carries it but keeps both chroma components in one
    // plane, so the loop below turns it away. A fourth, alpha component is not examined, and
    // `fromDecoded` does not copy it.
    if (!d || !(d->flags & AV_PIX_FMT_FLAG_PLANAR) || (d->flags & (AV_PIX_FMT_FLAG_RGB | AV_PIX_FMT_FLAG_BE))
        || (d->flags & AV_PIX_FMT_FLAG_BITSTREAM) || (d->flags & AV_PIX_FMT_FLAG_PAL) || d->nb_components < 3)
        return false;
    const int depth = d->comp[0].depth;
    // Distance between samples in bytes: a 10-bit format must use 2. P010 also does for luma, but
    // holds its bits shifted up, which the shift test rejects.
    const int step = depth > 8 ? 2 : 1;
    for (int c = 0; c < 3; ++c)
        if (d->comp[c].plane != c || d->comp[c].step != step || d->comp[c].offset != 0 || d->comp[c].shift != 0
            || d->comp[c].depth != depth)
            return false;
    return depth >= 8 && depth <= 16;
}

// Packs the rows tightly, dropping the padding that `stride` may include. The offset is computed
// in a signed type, so a negative stride walks backwards through memory.
void copyPlane(const uint8_t* data, int stride, int width, int height, int bytes, std::vector<quint16>& out)
{
    out.resize(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y) {
        const uint8_t* line = data + qsizetype(y) * stride;
        quint16* to = out.data() + size_t(y) * size_t(width);
        if (bytes == 1) {
            int x = 0;
#if defined(__SSE2__)
            // Sixteen levels widened at a time: every decoded frame of a clip whose
            // nodes read code values comes through here.
            const __m128i zero = _mm_setzero_si128();
            // Leaves `x` at the first sample not yet done for the plain loop after it: a width of
            // 1910 takes 119 rounds up to 1904, and the last 6 go singly. Unaligned loads and
            // stores are used because neither pointer is sure to be aligned.
            for (; x + 16 <= width; x += 16) {
                const __m128i levels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line + x));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(to + x), _mm_unpacklo_epi8(levels, zero));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(to + x + 8), _mm_unpackhi_epi8(levels, zero));
            }
#endif
            for (; x < width; ++x)
                to[x] = line[x];
        } else {
            std::memcpy(to, line, size_t(width) * 2); // little-endian words on every platform we build for
        }
    }
}

} // namespace

YCbCrFrame YCbCrFrame::tagsOf(const AVFrame* frame)
{
    YCbCrFrame out;
    if (!frame)
        return out;
    const auto format = static_cast<AVPixelFormat>(frame->format);
    out.matrix = matrixOf(frame->colorspace, frame->height);
    out.transfer = transferOf(frame->color_trc);
    // The YUVJ formats mean full range by their very name, whatever the range tag says. An
    // unspecified range counts as video range.
    out.fullRange = frame->color_range == AVCOL_RANGE_JPEG || format == AV_PIX_FMT_YUVJ420P
        || format == AV_PIX_FMT_YUVJ422P || format == AV_PIX_FMT_YUVJ444P || format == AV_PIX_FMT_YUVJ440P;
    return out;
}

YCbCrFrame YCbCrFrame::fromDecoded(const AVFrame* frame)
{
    YCbCrFrame out;
    // The product is taken in 64 bits, and all limits are tested before any plane is allocated.
    if (!frame || frame->width <= 0 || frame->height <= 0 || frame->width > media_detail::kMaxDecodeDimension
        || frame->height > media_detail::kMaxDecodeDimension
        || qint64(frame->width) * frame->height > media_detail::kMaxDecodePixels)
        return out;
    const auto format = static_cast<AVPixelFormat>(frame->format);
    const AVPixFmtDescriptor* d = av_pix_fmt_desc_get(format);
    if (!d)
        return out;
    out = tagsOf(frame);
    if (isPlainPlanar(d)) {
        out.width = frame->width;
        out.height = frame->height;
        out.bitDepth = d->comp[0].depth;
        out.chromaShiftX = d->log2_chroma_w;
        out.chromaShiftY = d->log2_chroma_h;
        const int bytes = out.bitDepth > 8 ? 2 : 1;
        copyPlane(frame->data[0], frame->linesize[0], out.width, out.height, bytes, out.luma);
        // Chroma sizes round up, so an odd edge keeps its sample: 1921 luma columns at shift 1
        // give 961 chroma columns.
        copyPlane(frame->data[1], frame->linesize[1], out.chromaWidth(), out.chromaHeight(), bytes, out.cb);
        copyPlane(frame->data[2], frame->linesize[2], out.chromaWidth(), out.chromaHeight(), bytes, out.cr);
        return out;
    }
    // Anything else goes to 8-bit 4:4:4 video range once.
    SwsContext* sws = sws_getContext(frame->width, frame->height, format, frame->width, frame->height,
                                     AV_PIX_FMT_YUV444P, SWS_POINT | SWS_ACCURATE_RND, nullptr, nullptr, nullptr);
    if (!sws)
        return out;
    // The same coefficients serve as source and target, so the matrix tag stays true after
    // conversion. Only the range changes, from the frame's own to video range (0); brightness 0
    // with contrast and saturation at 1 << 16, which is 1.0 in fixed point, leaves the levels
    // otherwise alone.
    const int* table = sws_getCoefficients(out.matrix == Matrix::bt2020      ? SWS_CS_BT2020
                                               : out.matrix == Matrix::bt709 ? SWS_CS_ITU709
                                                                             : SWS_CS_ITU601);
    sws_setColorspaceDetails(sws, table, out.fullRange ? 1 : 0, table, 0, 0, 1 << 16, 1 << 16);
    const int w = frame->width;
    const int h = frame->height;
    std::vector<uint8_t> planes(size_t(w) * size_t(h) * 3 + 64);
    // Three full-size planes lie end to end in one buffer: at 1920x1080 they start at 0, 2073600
    // and 4147200.
    uint8_t* targets[4] = {planes.data(), planes.data() + size_t(w) * h, planes.data() + size_t(w) * h * 2, nullptr};
    const int strides[4] = {w, w, w, 0};
    const int lines = sws_scale(sws, frame->data, frame->linesize, 0, h, targets, strides);
    sws_freeContext(sws);
    // A partial conversion is given up whole, while width and height are still 0.
    if (lines != h)
        return out;
    out.width = w;
    out.height = h;
    out.bitDepth = 8;
    // Replaces the source's range, since the samples are now video range; keeping the old flag
    // would make readers scale them wrongly. The chroma shifts stay at their default 0, which is
    // right for 4:4:4.
    out.fullRange = false;
    out.converted = true;
    copyPlane(targets[0], w, w, h, 1, out.luma);
    copyPlane(targets[1], w, w, h, 1, out.cb);
    copyPlane(targets[2], w, w, h, 1, out.cr);
    return out;
}

} // namespace oryn
