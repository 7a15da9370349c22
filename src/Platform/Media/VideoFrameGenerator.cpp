#include "Platform/Media/VideoFrameGenerator.h"

#include "Platform/Foundation/Checked.h"
#include "Platform/Media/MediaFileInfo.h"
#include "Platform/Media/detail/FfmpegInput.h"
#include "Platform/Media/detail/SliceScaler.h"

extern "C" {
#include <libavutil/display.h>
#include <libavutil/mem.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

#include <QTransform>

namespace oryn {

using namespace media_detail;

namespace {

// A seek can land on a key frame shown after the wanted time (B-frames reorder
// around it); we then step back this far, doubling, a few times.
constexpr double kSeekBackoffSeconds = 1.0;
constexpr int kSeekRetries = 6;

int swsColorspace(AVColorSpace space, int height)
{
    switch (space) {
    case AVCOL_SPC_BT709: return SWS_CS_ITU709;
    case AVCOL_SPC_FCC: return SWS_CS_FCC;
    case AVCOL_SPC_SMPTE170M:
    case AVCOL_SPC_BT470BG: return SWS_CS_ITU601;
    case AVCOL_SPC_SMPTE240M: return SWS_CS_SMPTE240M;
    case AVCOL_SPC_BT2020_NCL:
    case AVCOL_SPC_BT2020_CL: return SWS_CS_BT2020;
    default:
        // Untagged: HD and larger is BT.709 by convention, SD is BT.601.
        return height >= 720 ? SWS_CS_ITU709 : SWS_CS_ITU601;
    }
}

// The JPEG-range pixel formats are plain YUV at full range.
AVPixelFormat withoutJpegRange(AVPixelFormat format, bool& fullRange)
{
    switch (format) {
    case AV_PIX_FMT_YUVJ420P: fullRange = true; return AV_PIX_FMT_YUV420P;
    case AV_PIX_FMT_YUVJ422P: fullRange = true; return AV_PIX_FMT_YUV422P;
    case AV_PIX_FMT_YUVJ444P: fullRange = true; return AV_PIX_FMT_YUV444P;
    case AV_PIX_FMT_YUVJ440P: fullRange = true; return AV_PIX_FMT_YUV440P;
    case AV_PIX_FMT_YUVJ411P: fullRange = true; return AV_PIX_FMT_YUV411P;
    default: return format;
    }
}

} // namespace

struct VideoFrameGenerator::State {
    FormatContextPtr format;
    CodecContextPtr codec;
    AVStream* stream = nullptr;
    PacketPtr packet{av_packet_alloc()};
    FramePtr current{av_frame_alloc()};
    FramePtr next{av_frame_alloc()};
    bool hasCurrent = false;
    qint64 currentPts = 0;
    qint64 currentEnd = 0;
    bool demuxEnded = false;
    bool decoderEnded = false;
    bool positioned = false;
    bool skipCorrupt = false;
    bool decodedOnce = false; ///< some frame of the track has decoded
    bool nothingDecodes = false; ///< a decode from the very start gave no frame at all
    qint64 defaultFrameTicks = 1;
    QTransform orientation; // rotation/mirroring only
    bool appliesTransform = true;
    bool fastConversion = false;
    QSize maximumSize;
    MediaTime before = MediaTime::zero();
    MediaTime after = MediaTime::zero();
    SliceScaler scaler;

    bool seek(qint64 target)
    {
        if (av_seek_frame(format.get(), stream->index, target, AVSEEK_FLAG_BACKWARD) < 0
            && avformat_seek_file(format.get(), stream->index, std::numeric_limits<qint64>::min(), target, target, 0)
                < 0)
            return false;
        resetDecoder(true);
        return true;
    }

    // Back to the very first packet. Streams without an index (MPEG-TS, MPEG-PS)
    // rewind by position, which cannot miss the start the way a timestamp search can
    // when timestamps wrap or key frames are rare.
    bool rewind()
    {
        const bool byPosition =
            !(format->iformat->flags & AVFMT_NO_BYTE_SEEK) && av_seek_frame(format.get(), -1, 0, AVSEEK_FLAG_BYTE) >= 0;
        if (!byPosition
            && av_seek_frame(format.get(), stream->index, std::numeric_limits<qint64>::min(), AVSEEK_FLAG_BACKWARD) < 0
            && avformat_seek_file(format.get(), stream->index, std::numeric_limits<qint64>::min(),
                                  std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::min(), 0)
                < 0)
            return false;
        resetDecoder(false);
        return true;
    }

    void resetDecoder(bool midStream)
    {
        avcodec_flush_buffers(codec.get());
        hasCurrent = false;
        demuxEnded = false;
        decoderEnded = false;
        positioned = true;
        // After a jump into the middle of a stream the first pictures may lack their
        // references or their timestamps; they are dropped until a clean one arrives.
        skipCorrupt = midStream;
    }

    // Decodes the next frame in presentation order into `next`. False at the end.
    bool decodeNext()
    {
        while (!decoderEnded) {
            const int received = avcodec_receive_frame(codec.get(), next.get());
            if (received == 0)
                return true;
            if (received == AVERROR_EOF) {
                decoderEnded = true;
                break;
            }
            if (received != AVERROR(EAGAIN))
                return false;
            if (demuxEnded) {
                // Drained and the decoder still wants input: nothing more will come.
                if (avcodec_send_packet(codec.get(), nullptr) < 0)
                    decoderEnded = true;
                continue;
            }
            if (av_read_frame(format.get(), packet.get()) < 0) {
                demuxEnded = true;
                avcodec_send_packet(codec.get(), nullptr);
                continue;
            }
            if (packet->stream_index == stream->index)
                avcodec_send_packet(codec.get(), packet.get()); // a damaged packet is skipped
            av_packet_unref(packet.get());
        }
        return false;
    }

    bool advance()
    {
        while (true) {
            if (!decodeNext())
                return false;
            const bool corrupt = (next->flags & AV_FRAME_FLAG_CORRUPT) || next->decode_error_flags != 0;
            // Nor can an untimed frame be placed before the first timed one.
            const bool untimed = next->best_effort_timestamp == AV_NOPTS_VALUE;
            if (!(skipCorrupt && (corrupt || untimed)))
                break;
            av_frame_unref(next.get());
        }
        skipCorrupt = false;
        decodedOnce = true;
        qint64 pts = next->best_effort_timestamp;
        if (pts == AV_NOPTS_VALUE)
            pts = hasCurrent ? currentEnd : (stream->start_time == AV_NOPTS_VALUE ? 0 : stream->start_time);
        const qint64 duration = next->pkt_duration > 0 ? next->pkt_duration : defaultFrameTicks;
        std::swap(current, next);
        av_frame_unref(next.get());
        hasCurrent = true;
        currentPts = pts;
        currentEnd = saturatingAdd(pts, duration);
        return true;
    }

    // A key frame after `after_` and at most `upTo`. Asked with the end of the current
    // frame, so playing on frame by frame decodes straight through a key frame that
    // comes next instead of seeking to it and throwing away the decoder's work.
    bool keyFrameBetween(qint64 after_, qint64 upTo) const
    {
        const AVIndexEntry* entry = avformat_index_get_entry_from_timestamp(stream, upTo, AVSEEK_FLAG_BACKWARD);
        return entry && entry->timestamp > after_;
    }

    // The frame that is on screen at `time`, decoded; it stays valid until the next call.
    std::expected<const AVFrame*, MediaError> locate(MediaTime time, MediaTime* actualTime);

    // A frame goes on as decoded when nothing would change it on the way to RGB and
    // back: no rotation, no downscaling, and pixels the encoder takes as they are.
    bool keepsAsDecoded(const AVFrame* frame) const
    {
        if (appliesTransform && !orientation.isIdentity())
            return false;
        if (!maximumSize.isEmpty() && (frame->width > maximumSize.width() || frame->height > maximumSize.height()))
            return false;
        if (std::abs(pixelAspectRatio(stream, frame) - 1.0) > 1e-9)
            return false; // non-square pixels are stretched to their shape
        return VideoPicture::isEncoderReady(frame);
    }

    std::expected<QImage, MediaError> convert(const AVFrame* frame)
    {
        bool fullRange = frame->color_range == AVCOL_RANGE_JPEG;
        const auto source = withoutJpegRange(static_cast<AVPixelFormat>(frame->format), fullRange);
        const int width = frame->width;
        const int height = frame->height;
        if (width <= 0 || height <= 0)
            return std::unexpected(MediaError::decodeFailed);

        // Non-square pixels (anamorphic DVD and camcorder video) come out in the shape
        // they are meant to be seen: the width stretched or narrowed, the height kept.
        const int wideWidth = displayWidth(width, pixelAspectRatio(stream, frame));
        const QSizeF shown =
            (appliesTransform ? orientation : QTransform()).mapRect(QRectF(0, 0, wideWidth, height)).size();
        double scale = 1.0;
        if (!maximumSize.isEmpty())
            scale = std::min({1.0, maximumSize.width() / shown.width(), maximumSize.height() / shown.height()});
        const int outWidth = scale >= 1.0 ? wideWidth : std::max(1, static_cast<int>(std::lround(wideWidth * scale)));
        const int outHeight = std::max(1, static_cast<int>(std::lround(height * scale)));

#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
        constexpr AVPixelFormat kTarget = AV_PIX_FMT_BGRA;
#else
        constexpr AVPixelFormat kTarget = AV_PIX_FMT_ARGB;
#endif
        SliceScaler::Setup setup;
        setup.sourceWidth = width;
        setup.sourceHeight = height;
        setup.sourceFormat = source;
        setup.targetWidth = outWidth;
        setup.targetHeight = outHeight;
        setup.targetFormat = kTarget;
        setup.flags = fastConversion ? SWS_BICUBIC : SWS_BICUBIC | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT;
        setup.sourceColorspace = swsColorspace(frame->colorspace, height);
        setup.sourceFullRange = fullRange;
        setup.targetColorspace = SWS_CS_DEFAULT;
        setup.targetFullRange = true;

        // Opaque sources come out as RGB32 so compositing can copy them without blending.
        const AVPixFmtDescriptor* descriptor = av_pix_fmt_desc_get(source);
        const bool hasAlpha = descriptor && (descriptor->flags & AV_PIX_FMT_FLAG_ALPHA);
        // The converter writes whole blocks past the end of a line, so it draws into a
        // padded buffer that the image then owns (no copy).
        const int stride = SliceScaler::paddedStride(outWidth * 4);
        uint8_t* buffer = SliceScaler::allocatePadded(stride, outHeight, outWidth * 4);
        if (!buffer)
            return std::unexpected(MediaError::decodeFailed);
        QImage image(
            buffer, outWidth, outHeight, stride, hasAlpha ? QImage::Format_ARGB32 : QImage::Format_RGB32,
            [](void* data) { av_free(data); }, buffer);
        if (image.isNull()) {
            av_free(buffer);
            return std::unexpected(MediaError::decodeFailed);
        }
        setup.sourcePadded = true; // decoder frames are aligned and padded
        setup.targetPadded = true;
        uint8_t* destination[4] = {buffer, nullptr, nullptr, nullptr};
        const int strides[4] = {stride, 0, 0, 0};
        const uint8_t* const planes[4] = {frame->data[0], frame->data[1], frame->data[2], frame->data[3]};
        const int planeStrides[4] = {frame->linesize[0], frame->linesize[1], frame->linesize[2], frame->linesize[3]};
        if (!scaler.scale(setup, planes, planeStrides, destination, strides))
            return std::unexpected(MediaError::unsupportedCodec);
        if (appliesTransform && !orientation.isIdentity())
            image = image.transformed(orientation, Qt::SmoothTransformation);
        return image;
    }
};

VideoFrameGenerator::VideoFrameGenerator(std::unique_ptr<State> state)
    : d(std::move(state))
{
}

VideoFrameGenerator::~VideoFrameGenerator() = default;

std::expected<std::unique_ptr<VideoFrameGenerator>, MediaError> VideoFrameGenerator::open(const QString& path)
{
    auto format = openLocalInput(path);
    if (!format)
        return std::unexpected(format.error());
    if (isImageDemuxer(format->get()))
        return std::unexpected(MediaError::stillImage);
    const int index = firstVideoTrack(format->get());
    if (index < 0)
        return std::unexpected(MediaError::noVideoTrack);
    auto state = std::make_unique<State>();
    state->stream = (*format)->streams[index];
    // Only the chosen stream is demuxed into packets we look at.
    for (unsigned i = 0; i < (*format)->nb_streams; ++i)
        if (static_cast<int>(i) != index)
            (*format)->streams[i]->discard = AVDISCARD_ALL;
    auto codec = openDecoder(state->stream);
    if (!codec)
        return std::unexpected(codec.error());
    state->codec = std::move(*codec);
    state->format = std::move(*format);
    if (!state->packet || !state->current || !state->next)
        return std::unexpected(MediaError::decodeFailed);

    const AVRational rate =
        state->stream->avg_frame_rate.num > 0 ? state->stream->avg_frame_rate : state->stream->r_frame_rate;
    if (rate.num > 0 && rate.den > 0)
        state->defaultFrameTicks = std::max<qint64>(1, av_rescale_q(1, av_inv_q(rate), state->stream->time_base));

    size_t size = 0;
    const uint8_t* matrix = av_stream_get_side_data(state->stream, AV_PKT_DATA_DISPLAYMATRIX, &size);
    if (matrix && size >= 9 * sizeof(qint32)) {
        qint32 values[9];
        std::memcpy(values, matrix, sizeof values);
        const QTransform t = transformFromDisplayMatrix(values);
        state->orientation = QTransform(t.m11(), t.m12(), t.m21(), t.m22(), 0, 0);
        // Anything but a rotation by quarter turns or a mirror is not an orientation.
        if (!state->orientation.isRotating() && !state->orientation.isScaling())
            state->orientation = QTransform();
        if (std::abs(std::abs(state->orientation.determinant()) - 1.0) > 1e-3)
            state->orientation = QTransform();
    }
    return std::unique_ptr<VideoFrameGenerator>(new VideoFrameGenerator(std::move(state)));
}

bool VideoFrameGenerator::reachedEnd() const
{
    return d->decoderEnded;
}

std::optional<MediaTime> VideoFrameGenerator::lastFrameTime() const
{
    if (!d->decoderEnded || !d->hasCurrent)
        return std::nullopt;
    return streamTime(d->stream, d->currentPts);
}

void VideoFrameGenerator::setMaximumSize(QSize size)
{
    d->maximumSize = size;
}
void VideoFrameGenerator::setAppliesPreferredTransform(bool applies)
{
    d->appliesTransform = applies;
}
void VideoFrameGenerator::setFastConversion(bool fast)
{
    d->fastConversion = fast;
}
void VideoFrameGenerator::setTolerance(MediaTime before, MediaTime after)
{
    d->before = before.isValid() && before.value > 0 ? before : MediaTime::zero();
    d->after = after.isValid() && after.value > 0 ? after : MediaTime::zero();
}

std::expected<QImage, MediaError> VideoFrameGenerator::copyImage(MediaTime time, MediaTime* actualTime)
{
    auto frame = d->locate(time, actualTime);
    if (!frame)
        return std::unexpected(frame.error());
    return d->convert(*frame);
}

std::expected<VideoPicture, MediaError> VideoFrameGenerator::copyPicture(MediaTime time, MediaTime* actualTime)
{
    auto frame = d->locate(time, actualTime);
    if (!frame)
        return std::unexpected(frame.error());
    if (d->keepsAsDecoded(*frame)) {
        VideoPicture picture = VideoPicture::fromDecodedFrame(*frame);
        if (!picture.isNull())
            return picture;
    }
    auto image = d->convert(*frame);
    if (!image)
        return std::unexpected(image.error());
    return VideoPicture(std::move(*image));
}

std::expected<const AVFrame*, MediaError> VideoFrameGenerator::State::locate(MediaTime time, MediaTime* actualTime)
{
    if (!time.isValid())
        return std::unexpected(MediaError::noFrameAtTime);
    if (nothingDecodes)
        return std::unexpected(MediaError::decodeFailed);
    State& s = *this;
    const qint64 target = streamTicks(s.stream, time);
    const qint64 low =
        saturatingSub(target, streamTicks(s.stream, s.before) - streamTicks(s.stream, MediaTime::zero()));
    const qint64 high =
        saturatingAdd(target, streamTicks(s.stream, s.after) - streamTicks(s.stream, MediaTime::zero()));
    const qint64 streamStart = s.stream->start_time == AV_NOPTS_VALUE ? 0 : s.stream->start_time;

    const bool windowBehind = s.hasCurrent && s.currentPts > high;
    const bool windowAhead = s.hasCurrent && s.currentEnd <= low;
    bool mustSeek = !s.positioned || windowBehind || (!s.hasCurrent && s.decoderEnded)
        || (windowAhead && s.keyFrameBetween(s.currentEnd, low));

    // A seek may land after the window (B-frames reorder around the key frame), or
    // where nothing decodes (a stream with one key frame, or none where the index
    // says). Each time the search starts further back, and at last from the very
    // start, decoding forward: slow for such files, but never a missing picture.
    qint64 seekTarget = low;
    qint64 backoff =
        std::max<qint64>(1, streamTicks(s.stream, MediaTime::fromSeconds(kSeekBackoffSeconds)) - streamStart);
    for (int attempt = 0; attempt <= kSeekRetries + 1; ++attempt) {
        const bool fromStart = mustSeek && (seekTarget <= streamStart || attempt > kSeekRetries);
        if (mustSeek) {
            const bool moved = fromStart ? s.rewind() : s.seek(seekTarget);
            if (!moved)
                return std::unexpected(MediaError::decodeFailed);
        }
        bool decodedAny = false;
        bool retry = false;
        while (true) {
            if (s.hasCurrent && s.currentEnd > low) {
                if (s.currentPts <= high) {
                    if (actualTime)
                        *actualTime = streamTime(s.stream, s.currentPts);
                    return s.current.get();
                }
                // Overshot the window. Right after a seek the wanted frame lies
                // before the landing point; otherwise the window falls in a gap.
                retry = mustSeek && !decodedAny && !fromStart;
                break;
            }
            if (!s.advance()) {
                if (!s.decoderEnded)
                    return std::unexpected(MediaError::decodeFailed);
                // The end came before the window. After frames were decoded the time
                // lies past the last one; with none at all the landing was undecodable.
                if (fromStart && !s.decodedOnce) {
                    s.nothingDecodes = true; // the whole track: say so, and fast from now on
                    return std::unexpected(MediaError::decodeFailed);
                }
                retry = mustSeek && !decodedAny && !fromStart;
                break;
            }
            if (s.hasCurrent && s.currentEnd <= low)
                decodedAny = true;
        }
        if (!retry)
            return std::unexpected(MediaError::noFrameAtTime);
        seekTarget = std::max(streamStart, saturatingSub(seekTarget, backoff));
        backoff = saturatingMul(backoff, 2);
        mustSeek = true;
    }
    return std::unexpected(MediaError::noFrameAtTime);
}

} // namespace oryn
