#include "Platform/Media/MovieEncoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include "Platform/Media/detail/FfmpegInput.h"
#include "Platform/Media/detail/RgbToYuv420.h"
#include "Platform/Media/detail/SliceScaler.h"

#include <QFile>

#include <vector>

namespace oryn {

namespace {

QString ffError(int code)
{
    char buffer[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, buffer, sizeof buffer);
    return QString::fromUtf8(buffer);
}

const char* encoderName(MovieEncoderSettings::VideoCodec codec)
{
    return codec == MovieEncoderSettings::VideoCodec::hevc ? "libx265" : "libx264";
}

} // namespace

QString MovieEncoder::oddSizeMessage(QSize size)
{
    return QStringLiteral("The picture size %1 × %2 cannot be encoded: width and height must be even numbers of at "
                          "least 2 pixels.")
        .arg(size.width())
        .arg(size.height());
}

struct MovieEncoder::State {
    MovieEncoderSettings settings;
    AVFormatContext* format = nullptr;
    AVCodecContext* video = nullptr;
    AVCodecContext* audio = nullptr;
    AVStream* videoStream = nullptr;
    AVStream* audioStream = nullptr;
    media_detail::SliceScaler scaler;
    AVFrame* videoFrame = nullptr;
    AVFrame* audioFrame = nullptr;
    AVPacket* packet = nullptr;
    qint64 videoIndex = 0;
    qint64 audioSamples = 0;
    std::vector<float> pendingLeft, pendingRight;
    bool headerWritten = false;

    ~State()
    {
        if (format) {
            if (format->pb)
                avio_closep(&format->pb);
            avformat_free_context(format);
        }
        avcodec_free_context(&video);
        avcodec_free_context(&audio);
        av_frame_free(&videoFrame);
        av_frame_free(&audioFrame);
        av_packet_free(&packet);
    }

    std::expected<void, QString> drain(AVCodecContext* codec, AVStream* stream)
    {
        while (true) {
            const int r = avcodec_receive_packet(codec, packet);
            if (r == AVERROR(EAGAIN) || r == AVERROR_EOF)
                return {};
            if (r < 0)
                return std::unexpected(ffError(r));
            av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
            packet->stream_index = stream->index;
            const int w = av_interleaved_write_frame(format, packet);
            if (w < 0)
                return std::unexpected(ffError(w));
        }
    }

    std::expected<void, QString> encode(AVCodecContext* codec, AVStream* stream, AVFrame* frame)
    {
        const int r = avcodec_send_frame(codec, frame);
        if (r < 0)
            return std::unexpected(ffError(r));
        return drain(codec, stream);
    }

    // Encodes the reused picture frame once it has been filled.
    std::expected<void, QString> encodeOwnFrame()
    {
        videoFrame->pts = videoIndex++;
        return encode(video, videoStream, videoFrame);
    }

    // Converts a picture described by `setup`'s source fields into the reused frame
    // at the output size, video-range BT.709 4:2:0, and encodes it.
    std::expected<void, QString> scaleAndEncode(media_detail::SliceScaler::Setup setup, const uint8_t* const planes[4],
                                                const int strides[4])
    {
        setup.targetWidth = video->width;
        setup.targetHeight = video->height;
        setup.targetFormat = AV_PIX_FMT_YUV420P;
        setup.flags = SWS_BICUBIC;
        setup.targetColorspace = SWS_CS_ITU709;
        setup.targetFullRange = false;
        if (av_frame_make_writable(videoFrame) < 0)
            return std::unexpected(QStringLiteral("Cannot prepare a video frame"));
        uint8_t* const target[4] = {videoFrame->data[0], videoFrame->data[1], videoFrame->data[2], nullptr};
        const int targetStrides[4] = {videoFrame->linesize[0], videoFrame->linesize[1], videoFrame->linesize[2], 0};
        if (!scaler.scale(setup, planes, strides, target, targetStrides))
            return std::unexpected(QStringLiteral("Cannot convert pictures"));
        return encodeOwnFrame();
    }

    std::expected<void, QString> flushAudio(bool final)
    {
        const int chunk = audio->frame_size > 0 ? audio->frame_size : 1024;
        while (pendingLeft.size() >= size_t(chunk) || (final && !pendingLeft.empty())) {
            const int n = std::min<int>(chunk, int(pendingLeft.size()));
            if (av_frame_make_writable(audioFrame) < 0)
                return std::unexpected(QStringLiteral("Cannot prepare an audio frame"));
            audioFrame->nb_samples = n;
            auto* l = reinterpret_cast<float*>(audioFrame->data[0]);
            auto* r = reinterpret_cast<float*>(audioFrame->data[1]);
            std::copy_n(pendingLeft.begin(), n, l);
            std::copy_n(pendingRight.begin(), n, r);
            pendingLeft.erase(pendingLeft.begin(), pendingLeft.begin() + n);
            pendingRight.erase(pendingRight.begin(), pendingRight.begin() + n);
            audioFrame->pts = audioSamples;
            audioSamples += n;
            if (auto e = encode(audio, audioStream, audioFrame); !e)
                return e;
        }
        return {};
    }
};

MovieEncoder::MovieEncoder(std::unique_ptr<State> state)
    : d(std::move(state))
{
}

MovieEncoder::~MovieEncoder() = default;

bool MovieEncoder::isCodecAvailable(MovieEncoderSettings::VideoCodec codec)
{
    const AVCodec* encoder = avcodec_find_encoder_by_name(encoderName(codec));
    if (!encoder)
        return false;
    AVCodecContext* context = avcodec_alloc_context3(encoder);
    context->width = 64;
    context->height = 64;
    context->pix_fmt = AV_PIX_FMT_YUV420P;
    context->time_base = AVRational{1, 30};
    av_opt_set(context->priv_data, "preset", "ultrafast", 0);
    if (codec == MovieEncoderSettings::VideoCodec::hevc)
        av_opt_set(context->priv_data, "x265-params", "log-level=none", 0);
    const bool ok = avcodec_open2(context, encoder, nullptr) >= 0;
    avcodec_free_context(&context);
    return ok;
}

std::expected<std::unique_ptr<MovieEncoder>, QString> MovieEncoder::open(const MovieEncoderSettings& settings)
{
    // 4:2:0 pictures halve both sides for colour; an odd side has no exact half.
    // Refused rather than silently cropped by a line or a column.
    if (!isEncodableSize(settings.size))
        return std::unexpected(oddSizeMessage(settings.size));
    auto s = std::make_unique<State>();
    s->settings = settings;
    const QByteArray path = QFile::encodeName(settings.path);
    const char* formatName = settings.container == MovieEncoderSettings::Container::mov ? "mov" : "mp4";
    if (int r = avformat_alloc_output_context2(&s->format, nullptr, formatName, path.constData()); r < 0)
        return std::unexpected(ffError(r));

    const AVCodec* videoCodec = avcodec_find_encoder_by_name(encoderName(settings.codec));
    if (!videoCodec)
        return std::unexpected(QStringLiteral("No %1 encoder").arg(QString::fromLatin1(encoderName(settings.codec))));
    s->video = avcodec_alloc_context3(videoCodec);
    s->video->width = settings.size.width();
    s->video->height = settings.size.height();
    s->video->pix_fmt = AV_PIX_FMT_YUV420P;
    s->video->time_base = AVRational{int(settings.frameDuration.value), settings.frameDuration.timescale};
    s->video->framerate = AVRational{settings.frameDuration.timescale, int(settings.frameDuration.value)};
    s->video->color_primaries = AVCOL_PRI_BT709;
    s->video->color_trc = AVCOL_TRC_BT709;
    s->video->colorspace = AVCOL_SPC_BT709;
    s->video->color_range = AVCOL_RANGE_MPEG;
    if (s->format->oformat->flags & AVFMT_GLOBALHEADER)
        s->video->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    av_opt_set(s->video->priv_data, "preset", settings.speedPreset.toLatin1().constData(), 0);
    av_opt_set_double(s->video->priv_data, "crf", settings.quality, 0);
    if (settings.maxVideoBitrate > 0) {
        s->video->rc_max_rate = settings.maxVideoBitrate;
        s->video->rc_buffer_size = int(std::min<qint64>(settings.maxVideoBitrate, INT_MAX));
    }
    if (settings.codec == MovieEncoderSettings::VideoCodec::hevc) {
        av_opt_set(s->video->priv_data, "x265-params", "log-level=error", 0);
        s->video->codec_tag = MKTAG('h', 'v', 'c', '1');
    }
    if (int r = avcodec_open2(s->video, videoCodec, nullptr); r < 0)
        return std::unexpected(ffError(r));
    s->videoStream = avformat_new_stream(s->format, nullptr);
    avcodec_parameters_from_context(s->videoStream->codecpar, s->video);
    s->videoStream->time_base = s->video->time_base;
    s->videoStream->avg_frame_rate = s->video->framerate;

    if (settings.withAudio) {
        const AVCodec* aac = avcodec_find_encoder(AV_CODEC_ID_AAC);
        if (!aac)
            return std::unexpected(QStringLiteral("No AAC encoder"));
        s->audio = avcodec_alloc_context3(aac);
        s->audio->sample_rate = 48000;
        s->audio->sample_fmt = AV_SAMPLE_FMT_FLTP;
        av_channel_layout_default(&s->audio->ch_layout, 2);
        s->audio->bit_rate = settings.audioBitrate;
        s->audio->time_base = AVRational{1, 48000};
        if (s->format->oformat->flags & AVFMT_GLOBALHEADER)
            s->audio->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        if (int r = avcodec_open2(s->audio, aac, nullptr); r < 0)
            return std::unexpected(ffError(r));
        s->audioStream = avformat_new_stream(s->format, nullptr);
        avcodec_parameters_from_context(s->audioStream->codecpar, s->audio);
        s->audioStream->time_base = s->audio->time_base;
        s->audioFrame = av_frame_alloc();
        s->audioFrame->format = AV_SAMPLE_FMT_FLTP;
        av_channel_layout_default(&s->audioFrame->ch_layout, 2);
        s->audioFrame->sample_rate = 48000;
        s->audioFrame->nb_samples = s->audio->frame_size > 0 ? s->audio->frame_size : 1024;
        if (av_frame_get_buffer(s->audioFrame, 0) < 0)
            return std::unexpected(QStringLiteral("Cannot allocate audio frames"));
    }

    s->videoFrame = av_frame_alloc();
    s->videoFrame->format = AV_PIX_FMT_YUV420P;
    s->videoFrame->width = s->video->width;
    s->videoFrame->height = s->video->height;
    if (av_frame_get_buffer(s->videoFrame, 0) < 0)
        return std::unexpected(QStringLiteral("Cannot allocate video frames"));
    s->packet = av_packet_alloc();

    if (int r = avio_open(&s->format->pb, path.constData(), AVIO_FLAG_WRITE); r < 0)
        return std::unexpected(ffError(r));
    AVDictionary* options = nullptr;
    if (settings.fastStart)
        av_dict_set(&options, "movflags", "+faststart", 0);
    const int header = avformat_write_header(s->format, &options);
    av_dict_free(&options);
    if (header < 0)
        return std::unexpected(ffError(header));
    s->headerWritten = true;
    return std::unique_ptr<MovieEncoder>(new MovieEncoder(std::move(s)));
}

std::expected<void, QString> MovieEncoder::writeVideo(const QImage& frame)
{
    const QImage image = frame.format() == QImage::Format_RGB32 || frame.format() == QImage::Format_ARGB32
        ? frame
        : frame.convertToFormat(QImage::Format_RGB32);
    if (image.width() == d->video->width && image.height() == d->video->height
        && d->video->pix_fmt == AV_PIX_FMT_YUV420P) {
        // Same size: our own converter, several times faster than a general scaler.
        if (av_frame_make_writable(d->videoFrame) < 0)
            return std::unexpected(QStringLiteral("Cannot prepare a video frame"));
        media_detail::rgb32ToYuv420(image.constBits(), image.bytesPerLine(), image.width(), image.height(),
                                    d->videoFrame->data[0], d->videoFrame->linesize[0], d->videoFrame->data[1],
                                    d->videoFrame->linesize[1], d->videoFrame->data[2], d->videoFrame->linesize[2]);
        return d->encodeOwnFrame();
    }
    media_detail::SliceScaler::Setup setup;
    setup.sourceWidth = image.width();
    setup.sourceHeight = image.height();
    setup.sourceFormat = AV_PIX_FMT_BGRA;
    setup.sourceColorspace = SWS_CS_ITU709;
    setup.sourceFullRange = true;
    const uint8_t* const planes[4] = {image.constBits(), nullptr, nullptr, nullptr};
    const int strides[4] = {int(image.bytesPerLine()), 0, 0, 0};
    return d->scaleAndEncode(setup, planes, strides);
}

std::expected<void, QString> MovieEncoder::writeVideo(const VideoPicture& picture)
{
    const AVFrame* decoded = picture.decodedFrame();
    if (!decoded)
        return writeVideo(picture.image());
    if (decoded->width == d->video->width && decoded->height == d->video->height
        && d->video->pix_fmt == AV_PIX_FMT_YUV420P) {
        // The decoder's pixels are what the encoder wants: hand over a reference.
        media_detail::FramePtr frame(av_frame_alloc());
        if (!frame || av_frame_ref(frame.get(), decoded) < 0)
            return std::unexpected(QStringLiteral("Cannot prepare a video frame"));
        frame->pts = d->videoIndex++;
        return d->encode(d->video, d->videoStream, frame.get());
    }
    // Same colours, another size: scale the planes, still without RGB.
    media_detail::SliceScaler::Setup setup;
    setup.sourceWidth = decoded->width;
    setup.sourceHeight = decoded->height;
    setup.sourceFormat = AV_PIX_FMT_YUV420P;
    setup.sourceColorspace = SWS_CS_ITU709;
    setup.sourcePadded = true; // a decoder's frame
    const uint8_t* const planes[4] = {decoded->data[0], decoded->data[1], decoded->data[2], nullptr};
    const int strides[4] = {decoded->linesize[0], decoded->linesize[1], decoded->linesize[2], 0};
    return d->scaleAndEncode(setup, planes, strides);
}

std::expected<void, QString> MovieEncoder::writeAudio(const float* interleaved, int frames)
{
    if (!d->audio)
        return {};
    for (int i = 0; i < frames; ++i) {
        d->pendingLeft.push_back(interleaved[2 * i]);
        d->pendingRight.push_back(interleaved[2 * i + 1]);
    }
    return d->flushAudio(false);
}

std::expected<void, QString> MovieEncoder::finish()
{
    if (d->audio) {
        if (auto e = d->flushAudio(true); !e)
            return e;
        if (auto e = d->encode(d->audio, d->audioStream, nullptr); !e)
            return e;
    }
    if (auto e = d->encode(d->video, d->videoStream, nullptr); !e)
        return e;
    if (int r = av_write_trailer(d->format); r < 0)
        return std::unexpected(ffError(r));
    avio_closep(&d->format->pb);
    return {};
}

} // namespace oryn
