#include "Platform/Media/detail/PooledPictureBuffers.h"

#include "Platform/Media/FramePool.h"

extern "C" {
#include <libavutil/buffer.h>
#include <libavutil/imgutils.h>
#include <libavutil/pixdesc.h>
}

#include <array>
#include <atomic>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace oryn::media_detail::PooledPictureBuffers {

namespace {

/// Where a picture's planes lie, as FFmpeg's own allocator lays them out.
struct PlaneLayout {
    std::array<int, 4> linesize{};
    std::array<std::size_t, 4> bytes{}; ///< each plane's block, padding included
};

// FFmpeg's layout: the picture's size aligned as the codec needs, then its width
// grown by its lowest set bit until every line size is a multiple of the codec's
// stride alignment (line sizes are never aligned one by one: some codecs assume
// the chroma lines are half the luma's), each plane padded by 16 bytes and one
// alignment. False where FFmpeg's allocator would refuse the size.
bool layoutLikeFfmpeg(AVCodecContext* context, const AVFrame* frame, PlaneLayout& layout)
{
    const AVPixelFormat format = context->pix_fmt;
    int w = frame->width;
    int h = frame->height;
    int strideAlign[AV_NUM_DATA_POINTERS] = {};
    avcodec_align_dimensions2(context, &w, &h, strideAlign);
    if (w <= 0 || h <= 0 || strideAlign[0] <= 0)
        return false;
    int linesize[4] = {};
    for (bool unaligned = true; unaligned;) {
        if (av_image_fill_linesizes(linesize, format, w) < 0 || w > INT_MAX / 2)
            return false;
        w += w & ~(w - 1);
        unaligned = false;
        for (int i = 0; i < 4; ++i)
            unaligned = unaligned || (strideAlign[i] > 0 && linesize[i] % strideAlign[i] != 0);
    }
    ptrdiff_t lines[4] = {linesize[0], linesize[1], linesize[2], linesize[3]};
    size_t sizes[4] = {};
    if (av_image_fill_plane_sizes(sizes, format, h, lines) < 0)
        return false;
    const std::size_t padding = 16 + std::size_t(strideAlign[0]) - 1;
    for (int i = 0; i < 4; ++i) {
        layout.linesize[std::size_t(i)] = linesize[i];
        if (sizes[i] == 0)
            continue;
        if (sizes[i] > std::size_t(INT_MAX) - padding)
            return false;
        layout.bytes[std::size_t(i)] = sizes[i] + padding;
    }
    return layout.bytes[0] > 0;
}

void givePlaneBack(void*, uint8_t* data)
{
    FramePool::giveBlock(data);
}

// FFmpeg's own allocator keeps a pool per decoder, per plane, for one picture size
// and format (a new size or format starts a new pool): a buffer is zeroed when the
// pool first makes it, and a buffer it gives again holds what that same decoder
// wrote in that plane before. A decoder that leaves pixels unwritten (a picture cut
// short, rows missing) shows zeros there or its own earlier picture, never another
// file's. The planes taken here keep that promise: a block a decoder wrote in the
// same plane at the same size and format last is handed back as it is (and looked
// for first, as FFmpeg's pool would give its own); any other block is cleared. A
// decoder going on through a file reuses its own planes and clears nothing; one
// that follows another clears each block once, as FFmpeg zeroes its new ones.
std::uint64_t writerOf(const AVCodecContext* context, const AVFrame* frame, int plane)
{
    const auto decoder = std::uint64_t(reinterpret_cast<std::uintptr_t>(context->opaque));
    if (decoder == 0)
        return 0; // not one of ours: every block is cleared
    std::uint64_t h = decoder * 0x9E3779B97F4A7C15ULL;
    for (const std::uint64_t part :
         {std::uint64_t(plane), std::uint64_t(std::uint32_t(frame->format)), std::uint64_t(std::uint32_t(frame->width)),
          std::uint64_t(std::uint32_t(frame->height))})
        h = (h ^ part) * 0x100000001B3ULL + (h >> 29);
    return h == 0 ? 1 : h;
}

AVBufferRef* pooledPlane(std::size_t bytes, std::uint64_t writer)
{
    bool ownPixels = false;
    void* block = FramePool::takeBlock(bytes, writer, ownPixels);
    if (!block)
        return nullptr;
    if (!ownPixels)
        std::memset(block, 0, bytes);
    AVBufferRef* buffer = av_buffer_create(static_cast<uint8_t*>(block), bytes, givePlaneBack, nullptr, 0);
    if (!buffer)
        FramePool::giveBlock(block);
    return buffer;
}

bool poolable(const AVCodecContext* context, const AVFrame* frame)
{
    const AVPixFmtDescriptor* descriptor = av_pix_fmt_desc_get(context->pix_fmt);
    return context->codec_type == AVMEDIA_TYPE_VIDEO && !context->hw_frames_ctx && context->codec
        && (context->codec->capabilities & AV_CODEC_CAP_DR1) && descriptor
        && !(descriptor->flags & AV_PIX_FMT_FLAG_HWACCEL) && frame->format == context->pix_fmt && frame->width > 0
        && frame->height > 0 && !frame->data[0] && !frame->data[1] && !frame->data[2] && !frame->data[3];
}

} // namespace

int getBuffer(AVCodecContext* context, AVFrame* frame, int flags)
{
    PlaneLayout layout;
    if (!poolable(context, frame) || !layoutLikeFfmpeg(context, frame, layout))
        return avcodec_default_get_buffer2(context, frame, flags);
    frame->extended_data = frame->data;
    std::size_t i = 0;
    for (; i < 4 && layout.bytes[i] > 0; ++i) {
        frame->linesize[i] = layout.linesize[i];
        frame->buf[i] = pooledPlane(layout.bytes[i], writerOf(context, frame, int(i)));
        if (!frame->buf[i]) {
            av_frame_unref(frame);
            return AVERROR(ENOMEM);
        }
        frame->data[i] = frame->buf[i]->data;
    }
    for (; i < AV_NUM_DATA_POINTERS; ++i) {
        frame->data[i] = nullptr;
        frame->linesize[i] = 0;
    }
    return 0;
}

void use(AVCodecContext* context)
{
    // The decoder's name for its planes' writer: frame threads' copies of the
    // context carry it too, so the decoder is one writer on all of its threads.
    static std::atomic<std::uintptr_t> lastDecoder{0};
    context->opaque = reinterpret_cast<void*>(lastDecoder.fetch_add(1, std::memory_order_relaxed) + 1);
    context->get_buffer2 = getBuffer;
#if LIBAVCODEC_VERSION_MAJOR < 60
    // Frame threads call it from their own threads (it is thread-safe) rather than
    // handing every picture to one thread to be allocated.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    context->thread_safe_callbacks = 1;
#pragma GCC diagnostic pop
#endif
}

} // namespace oryn::media_detail::PooledPictureBuffers
