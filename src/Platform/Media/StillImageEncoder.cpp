/*
 * Turns one picture into the bytes of a still file by running it through an FFmpeg encoder in
 * memory. `planOf` picks the encoder and pixel format; `encode` then opens the encoder, converts
 * the picture into a frame, sends it, flushes, and joins the packets. Each step that fails returns
 * a message naming the format, and the FFmpeg objects are freed on every path by the deleters
 * below.
 */
#include "Platform/Media/StillImageEncoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cmath>
#include <memory>

namespace oryn::StillImageEncoder {

namespace {

struct CodecDeleter {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct FrameDeleter {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct PacketDeleter {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct ScaleDeleter {
    void operator()(SwsContext* s) const { sws_freeContext(s); }
};

// `label` goes into the error messages, `encoder` is the name FFmpeg is searched for, and `pixels`
// is the format of both the encoder and its frame.
struct Plan {
    const char* label;
    const char* encoder;
    AVPixelFormat pixels;
};

Plan planOf(StillFormat kind)
{
    switch (kind) {
    // 4:4:4 keeps the chroma at full resolution but has no alpha plane, so transparency is not
    // carried; the WebP format below has one, with chroma halved both ways.
    case StillFormat::jpeg: return {"JPEG", "mjpeg", AV_PIX_FMT_YUVJ444P};
    case StillFormat::png: return {"PNG", "png", AV_PIX_FMT_RGBA};
    case StillFormat::tiff: return {"TIFF", "tiff", AV_PIX_FMT_RGBA};
    case StillFormat::webp: return {"WebP", "libwebp", AV_PIX_FMT_YUVA420P};
    }
    return {"PNG", "png", AV_PIX_FMT_RGBA};
}

} // namespace

std::expected<QByteArray, QString> encode(const QImage& image, StillFormat kind, double quality)
{
    const Plan plan = planOf(kind);
    const QString label = QString::fromLatin1(plan.label);
    const auto failure = [&](const QString& why) {
        return std::unexpected(QStringLiteral("The %1 still could not be written: %2").arg(label, why));
    };
    if (image.isNull() || image.width() < 1 || image.height() < 1)
        return failure(QStringLiteral("the picture is empty."));
    const AVCodec* codec = avcodec_find_encoder_by_name(plan.encoder);
    if (!codec)
        return failure(QStringLiteral("this system's FFmpeg has no %1 encoder.").arg(label));

    // RGBA8888 keeps its bytes in the order R, G, B, A on any platform, which is what
    // AV_PIX_FMT_RGBA reads.
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
    std::unique_ptr<AVCodecContext, CodecDeleter> context(avcodec_alloc_context3(codec));
    if (!context)
        return failure(QStringLiteral("out of memory."));
    context->width = rgba.width();
    context->height = rgba.height();
    context->pix_fmt = plan.pixels;
    // A video encoder needs a time base to open; with one frame at time 0 its value has no effect
    // on the picture.
    context->time_base = AVRational{1, 25};
    context->color_range = AVCOL_RANGE_JPEG;
    // NaN passes through a clamp unchanged, so a quality that is not finite becomes 1.0 first.
    const double q = std::clamp(std::isfinite(quality) ? quality : 1.0, 0.0, 1.0);
    if (kind == StillFormat::jpeg) {
        // mjpeg's scale runs from 2 (best) to 31.
        context->flags |= AV_CODEC_FLAG_QSCALE;
        // Quality 1 gives 2, 0.5 gives 16.5 and 0 gives 31, each multiplied by FF_QP2LAMBDA
        // because `global_quality` is in lambda units. It has to be set before the encoder opens.
        context->global_quality = int(std::lround((2.0 + (1.0 - q) * 29.0) * FF_QP2LAMBDA));
    } else if (kind == StillFormat::webp) {
        av_opt_set_double(context->priv_data, "quality", q * 100.0, 0);
    }
    if (avcodec_open2(context.get(), codec, nullptr) < 0)
        return failure(QStringLiteral("the encoder did not start."));

    std::unique_ptr<AVFrame, FrameDeleter> frame(av_frame_alloc());
    if (!frame)
        return failure(QStringLiteral("out of memory."));
    frame->format = plan.pixels;
    frame->width = context->width;
    frame->height = context->height;
    frame->color_range = AVCOL_RANGE_JPEG;
    // The buffer's planes are laid out from the format and size set above, so those must come
    // first.
    if (av_frame_get_buffer(frame.get(), 0) < 0)
        return failure(QStringLiteral("out of memory."));
    // Source and target sizes are equal: only the pixel format changes.
    std::unique_ptr<SwsContext, ScaleDeleter> scale(
        sws_getContext(rgba.width(), rgba.height(), AV_PIX_FMT_RGBA, rgba.width(), rgba.height(), plan.pixels,
                       SWS_BICUBIC | SWS_ACCURATE_RND, nullptr, nullptr, nullptr));
    if (!scale)
        return failure(QStringLiteral("the picture could not be converted."));
    const uint8_t* source[4] = {rgba.constBits(), nullptr, nullptr, nullptr};
    const int sourceStride[4] = {int(rgba.bytesPerLine()), 0, 0, 0};
    sws_scale(scale.get(), source, sourceStride, 0, rgba.height(), frame->data, frame->linesize);
    frame->pts = 0;

    std::unique_ptr<AVPacket, PacketDeleter> packet(av_packet_alloc());
    if (!packet)
        return failure(QStringLiteral("out of memory."));
    QByteArray data;
    // Appends each packet that is ready. EAGAIN (more input wanted) and EOF (fully flushed) both
    // end the loop as success; any other negative code is a failure.
    const auto drain = [&]() -> bool {
        for (;;) {
            const int r = avcodec_receive_packet(context.get(), packet.get());
            if (r == AVERROR(EAGAIN) || r == AVERROR_EOF)
                return true;
            if (r < 0)
                return false;
            data.append(reinterpret_cast<const char*>(packet->data), packet->size);
            av_packet_unref(packet.get());
        }
    };
    if (avcodec_send_frame(context.get(), frame.get()) < 0 || !drain())
        return failure(QStringLiteral("the encoder refused the picture."));
    // A null frame starts the flush, which brings out whatever the encoder still holds; no further
    // picture can be sent after it.
    if (avcodec_send_frame(context.get(), nullptr) < 0 || !drain())
        return failure(QStringLiteral("the encoder did not finish."));
    if (data.isEmpty())
        return failure(QStringLiteral("the encoder wrote nothing."));
    return data;
}

} // namespace oryn::StillImageEncoder
