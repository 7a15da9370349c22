#include "Platform/Media/detail/SliceScaler.h"

extern "C" {
#include <libavutil/buffer.h>
#include <libavutil/frame.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <QThread>

#include <algorithm>

namespace oryn::media_detail {

namespace {

// Below this many output pixels a picture is converted on the calling thread:
// thumbnails gain nothing from a hand-over.
constexpr qint64 kThreadedPixels = 1280LL * 720LL;
constexpr int kMaxThreads = 8;

void keepBuffer(void*, uint8_t*) { }

// A frame that borrows `planes`; the buffer reference only marks it as filled.
AVFrame* borrowedFrame(AVPixelFormat format, int width, int height, const uint8_t* const planes[4], const int strides[4])
{
    AVFrame* frame = av_frame_alloc();
    if (!frame)
        return nullptr;
    frame->format = format;
    frame->width = width;
    frame->height = height;
    for (int i = 0; i < 4; ++i) {
        frame->data[i] = const_cast<uint8_t*>(planes[i]);
        frame->linesize[i] = strides[i];
    }
    frame->buf[0] = av_buffer_create(const_cast<uint8_t*>(planes[0]), 1, keepBuffer, nullptr, AV_BUFFER_FLAG_READONLY);
    if (!frame->buf[0])
        av_frame_free(&frame);
    return frame;
}

} // namespace

SliceScaler::~SliceScaler() { sws_freeContext(m_context); }

bool SliceScaler::prepare(const Setup& setup)
{
    if (m_context && setup == m_setup)
        return true;
    sws_freeContext(m_context);
    m_context = sws_alloc_context();
    if (!m_context)
        return false;
    const qint64 pixels = qint64(setup.targetWidth) * setup.targetHeight;
    const int threads = pixels >= kThreadedPixels ? std::clamp(QThread::idealThreadCount(), 1, kMaxThreads) : 1;
    av_opt_set_int(m_context, "srcw", setup.sourceWidth, 0);
    av_opt_set_int(m_context, "srch", setup.sourceHeight, 0);
    av_opt_set_pixel_fmt(m_context, "src_format", setup.sourceFormat, 0);
    av_opt_set_int(m_context, "dstw", setup.targetWidth, 0);
    av_opt_set_int(m_context, "dsth", setup.targetHeight, 0);
    av_opt_set_pixel_fmt(m_context, "dst_format", setup.targetFormat, 0);
    av_opt_set_int(m_context, "sws_flags", setup.flags, 0);
    av_opt_set_int(m_context, "threads", threads, 0);
    if (sws_init_context(m_context, nullptr, nullptr) < 0) {
        sws_freeContext(m_context);
        m_context = nullptr;
        return false;
    }
    sws_setColorspaceDetails(m_context, sws_getCoefficients(setup.sourceColorspace), setup.sourceFullRange ? 1 : 0,
        sws_getCoefficients(setup.targetColorspace), setup.targetFullRange ? 1 : 0, 0, 1 << 16, 1 << 16);
    m_setup = setup;
    m_threaded = threads > 1;
    return true;
}

bool SliceScaler::scale(const Setup& setup, const uint8_t* const source[4], const int sourceStrides[4],
    uint8_t* const target[4], const int targetStrides[4])
{
    if (!prepare(setup))
        return false;
    if (!m_threaded)
        return sws_scale(m_context, source, sourceStrides, 0, setup.sourceHeight, target, targetStrides)
            == setup.targetHeight;
    // Only the frame interface runs the bands in parallel.
    AVFrame* in = borrowedFrame(setup.sourceFormat, setup.sourceWidth, setup.sourceHeight, source, sourceStrides);
    AVFrame* out = borrowedFrame(setup.targetFormat, setup.targetWidth, setup.targetHeight, target, targetStrides);
    const bool ok = in && out && sws_scale_frame(m_context, out, in) >= 0;
    av_frame_free(&in);
    av_frame_free(&out);
    return ok;
}

} // namespace oryn::media_detail
