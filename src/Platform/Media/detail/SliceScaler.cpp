/*
 * Scales and converts pictures through libswscale, keeping one context and two scratch pictures
 * for reuse between calls. A conversion first makes the context match the setup, then copies an
 * unpadded source into padded scratch memory, runs the converter, and copies the result out if the
 * target is unpadded too. Large pictures run in parallel bands through the frame interface, the
 * others on the calling thread. Context and scratch pictures change during a call, so one object
 * must not convert on two threads at once.
 */
#include "Platform/Media/detail/SliceScaler.h"

extern "C" {
#include <libavutil/buffer.h>
#include <libavutil/frame.h>
#include <libavutil/imgutils.h>
#include <libavutil/mem.h>
#include <libavutil/opt.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

#include <QThread>

#include <algorithm>
#include <cstring>

namespace oryn::media_detail {

namespace {

// Below this many output pixels a picture is converted on the calling thread:
// thumbnails gain nothing from a hand-over.
constexpr qint64 kThreadedPixels = 1280LL * 720LL;
constexpr int kMaxThreads = 8;
// Alignment of every line we hand to the converter, and the slack after each line
// and after the last one: more than the widest block it writes or reads at once.
constexpr int kAlign = 64;
constexpr int kSlack = 64;

// Frees nothing: the planes belong to whoever lent them, and this runs when the last reference to
// a borrowed frame's buffer goes.
void keepBuffer(void*, uint8_t*)
{
}

// A frame that borrows `planes`; the buffer reference only marks it as filled.
AVFrame* borrowedFrame(AVPixelFormat format, int width, int height, const uint8_t* const planes[4],
                       const int strides[4])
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
    // Without a buffer in the output frame, sws_scale_frame would allocate planes of its own and
    // the result would not land in the caller's. The size of 1 is nominal, since the pixels are
    // reached through `data` and `linesize`.
    frame->buf[0] = av_buffer_create(const_cast<uint8_t*>(planes[0]), 1, keepBuffer, nullptr, AV_BUFFER_FLAG_READONLY);
    if (!frame->buf[0])
        av_frame_free(&frame);
    return frame;
}

} // namespace

SliceScaler::~SliceScaler()
{
    sws_freeContext(m_context);
}

// Rounds up to a multiple of kAlign, then adds the slack, so lines stay aligned and at least 64
// spare bytes follow the pixels: 100 bytes give 128 + 64 = 192.
int SliceScaler::paddedStride(int bytesPerLine)
{
    return (std::max(bytesPerLine, 1) + kAlign - 1) / kAlign * kAlign + kSlack;
}

std::size_t SliceScaler::paddedSlack(int stride)
{
    // Two spare lines: bands of a threaded conversion may read one line ahead.
    return size_t(std::max(stride, 0)) * 2 + kSlack;
}

// With `filledBytesPerLine` at zero or below the whole block is zeroed. Otherwise the first that
// many bytes of each line stay uninitialised, and the caller must write them before reading. The
// block comes from av_malloc, so it has to be released with av_free.
uint8_t* SliceScaler::allocatePadded(int stride, int height, int filledBytesPerLine)
{
    if (stride <= 0 || height <= 0)
        return nullptr;
    const size_t bytes = size_t(stride) * size_t(height) + paddedSlack(stride);
    auto* buffer = static_cast<uint8_t*>(av_malloc(bytes));
    if (!buffer)
        return nullptr;
    if (filledBytesPerLine <= 0) {
        std::memset(buffer, 0, bytes);
        return buffer;
    }
    clearPadding(buffer, stride, height, filledBytesPerLine);
    return buffer;
}

void SliceScaler::clearPadding(uint8_t* buffer, int stride, int height, int filledBytesPerLine)
{
    if (!buffer || stride <= 0 || height <= 0)
        return;
    // Clearing a whole 4K picture that the converter overwrites anyway costs as
    // much as a quarter of the conversion: only the slack is cleared.
    const size_t filled = size_t(std::clamp(filledBytesPerLine, 0, stride));
    // Lines filled to the full stride have no gap to clear, but the slack after the last line is
    // still zeroed below.
    if (filled < size_t(stride)) {
        for (int line = 0; line < height; ++line)
            std::memset(buffer + size_t(line) * size_t(stride) + filled, 0, size_t(stride) - filled);
    }
    std::memset(buffer + size_t(stride) * size_t(height), 0, paddedSlack(stride));
}

SliceScaler::Scratch::~Scratch()
{
    release();
}

void SliceScaler::Scratch::release()
{
    for (uint8_t*& plane : planes) {
        av_free(plane);
        plane = nullptr;
    }
    // Resetting the format and size keeps a later `ensure` from taking the emptied planes for a
    // match.
    format = AV_PIX_FMT_NONE;
    width = height = 0;
}

// Keeps the planes while format and size stay the same, so a run of like pictures allocates once.
// The old contents are not cleared on reuse.
bool SliceScaler::Scratch::ensure(AVPixelFormat wanted, int w, int h)
{
    if (wanted == format && w == width && h == height)
        return true;
    release();
    const AVPixFmtDescriptor* descriptor = av_pix_fmt_desc_get(wanted);
    int lines[4] = {};
    if (!descriptor || w <= 0 || h <= 0 || av_image_fill_linesizes(lines, wanted, w) < 0)
        return false;
    for (int i = 0; i < 4; ++i) {
        if (lines[i] <= 0)
            continue;
        const bool chroma = (i == 1 || i == 2) && !(descriptor->flags & AV_PIX_FMT_FLAG_RGB);
        // Subsampled heights round up, because negating before and after the shift turns floor
        // into ceiling: 5 lines at a shift of 1 give 3. Planes 1 and 2 of planar RGB are not
        // chroma and keep the full height, as does an alpha plane.
        const int planeHeight = chroma ? -((-h) >> descriptor->log2_chroma_h) : h;
        strides[i] = paddedStride(lines[i]);
        planes[i] = allocatePadded(strides[i], planeHeight);
        if (!planes[i]) {
            release();
            return false;
        }
    }
    // Recorded only once every plane exists, so a failed allocation is never mistaken for a usable
    // picture.
    format = wanted;
    width = w;
    height = h;
    return true;
}

bool SliceScaler::prepare(const Setup& setup)
{
    // The null check matters as well as the comparison: after a failed rebuild `m_setup` still
    // describes an earlier context that has been freed.
    if (m_context && setup == m_setup)
        return true;
    sws_freeContext(m_context);
    m_context = sws_alloc_context();
    if (!m_context)
        return false;
    qint64 pixels = qint64(setup.targetWidth) * setup.targetHeight;
    // Counts the source when it is the larger job: 3840x2160 down to 320x180 has only 57,600
    // output pixels, but 8,294,400 source pixels put it over the threshold.
    if (setup.spreadsLargeSources)
        pixels = std::max(pixels, qint64(setup.sourceWidth) * setup.sourceHeight);
    const int threads = pixels >= kThreadedPixels ? std::clamp(QThread::idealThreadCount(), 1, kMaxThreads) : 1;
    // The options must be in place before sws_init_context, which builds the context from them.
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
    // The last three values are neutral: brightness 0, then contrast and saturation of 1.0 in
    // 16.16 fixed point.
    sws_setColorspaceDetails(m_context, sws_getCoefficients(setup.sourceColorspace), setup.sourceFullRange ? 1 : 0,
                             sws_getCoefficients(setup.targetColorspace), setup.targetFullRange ? 1 : 0, 0, 1 << 16,
                             1 << 16);
    m_setup = setup;
    m_threaded = threads > 1;
    return true;
}

bool SliceScaler::scale(const Setup& setup, const uint8_t* const source[4], const int sourceStrides[4],
                        uint8_t* const target[4], const int targetStrides[4])
{
    if (!prepare(setup))
        return false;
    const uint8_t* const* from = source;
    const int* fromStrides = sourceStrides;
    if (!setup.sourcePadded) {
        if (!m_sourceCopy.ensure(setup.sourceFormat, setup.sourceWidth, setup.sourceHeight))
            return false;
        av_image_copy(m_sourceCopy.planes, m_sourceCopy.strides, const_cast<const uint8_t**>(source), sourceStrides,
                      setup.sourceFormat, setup.sourceWidth, setup.sourceHeight);
        from = m_sourceCopy.planes;
        fromStrides = m_sourceCopy.strides;
    }
    if (setup.targetPadded)
        return run(setup, from, fromStrides, target, targetStrides);
    // The converter writes to scratch first, so when it fails the caller's unpadded target is left
    // untouched. A padded target is written directly and has no such guarantee.
    if (!m_targetCopy.ensure(setup.targetFormat, setup.targetWidth, setup.targetHeight)
        || !run(setup, from, fromStrides, m_targetCopy.planes, m_targetCopy.strides))
        return false;
    // Copies exactly the pixels of each line, never past them.
    uint8_t* planes[4] = {target[0], target[1], target[2], target[3]};
    int strides[4] = {targetStrides[0], targetStrides[1], targetStrides[2], targetStrides[3]};
    av_image_copy(planes, strides, const_cast<const uint8_t**>(m_targetCopy.planes), m_targetCopy.strides,
                  setup.targetFormat, setup.targetWidth, setup.targetHeight);
    return true;
}

bool SliceScaler::run(const Setup& setup, const uint8_t* const source[4], const int sourceStrides[4],
                      uint8_t* const target[4], const int targetStrides[4])
{
    // sws_scale returns the number of lines it wrote, so anything but the full target height
    // counts as failure.
    if (!m_threaded)
        return sws_scale(m_context, source, sourceStrides, 0, setup.sourceHeight, target, targetStrides)
            == setup.targetHeight;
    // Only the frame interface runs the bands in parallel.
    AVFrame* in = borrowedFrame(setup.sourceFormat, setup.sourceWidth, setup.sourceHeight, source, sourceStrides);
    AVFrame* out = borrowedFrame(setup.targetFormat, setup.targetWidth, setup.targetHeight, target, targetStrides);
    const bool ok = in && out && sws_scale_frame(m_context, out, in) >= 0;
    // Both frames are freed whatever happened, and av_frame_free accepts null if one could not be
    // made. The borrowed planes stay with their owners.
    av_frame_free(&in);
    av_frame_free(&out);
    return ok;
}

} // namespace oryn::media_detail
