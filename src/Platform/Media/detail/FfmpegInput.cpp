#include "Platform/Media/detail/FfmpegInput.h"

#include "Platform/Foundation/Checked.h"
#include "Platform/Foundation/RegularFile.h"
#include "Platform/Media/MediaOpenCount.h"

extern "C" {
#include <libavutil/dict.h>
#include <libavutil/mathematics.h>
}

#include <QFileInfo>
#include <QLoggingCategory>

#include <cmath>
#include <cstring>
#include <vector>

Q_LOGGING_CATEGORY(lcMediaInput, "oryn.media.input")

namespace oryn::media_detail {
namespace {

// Single-file media only. Playlist and list formats (hls, dash, concat, ffconcat),
// image sequences (image2) and anything that follows references to other files are
// deliberately absent, so opening a file never reads another one.
constexpr const char* kAllowedDemuxers =
    "mov,mp4,m4a,3gp,matroska,webm,avi,mp3,wav,aac,flac,ogg,mpegts,mpeg,mxf,aiff,caf,w64,"
    "m4v,h264,hevc,ac3,eac3,flv,asf,wv,amr,dv,mjpeg,gif,ivf,"
    "jpeg_pipe,png_pipe,webp_pipe,bmp_pipe,tiff_pipe";

} // namespace

int findStreamInfo(AVFormatContext* context, ProbedStreams probed)
{
    // A container that adds streams while it is read (MPEG-TS, FLV) may not list
    // its sound yet: it is probed whole.
    const bool listed = !(context->ctx_flags & AVFMTCTX_NOHEADER);
    std::vector<AVDiscard> kept;
    if (probed == ProbedStreams::soundOnly && listed) {
        kept.reserve(context->nb_streams);
        for (unsigned i = 0; i < context->nb_streams; ++i) {
            AVStream* stream = context->streams[i];
            kept.push_back(stream->discard);
            if (stream->codecpar->codec_type != AVMEDIA_TYPE_AUDIO)
                stream->discard = AVDISCARD_ALL;
        }
    }
    const int found = avformat_find_stream_info(context, nullptr);
    for (size_t i = 0; i < kept.size() && i < context->nb_streams; ++i)
        context->streams[i]->discard = kept[i];
    return found;
}

std::expected<FormatContextPtr, MediaError> openLocalInput(const QString& path, ProbedStreams probed)
{
    if (path.isEmpty())
        return std::unexpected(MediaError::notLocalFile);
    const QFileInfo info(path);
    // Regular files a disk holds only: devices and FIFOs could block or never end, and
    // a /proc file (the kernel log) blocks the read. Checked on a non-blocking open.
    if (!info.isFile() || !RegularFile::check(path)) {
        qCDebug(lcMediaInput) << "not media" << path;
        return std::unexpected(MediaError::cannotOpen);
    }

    // The "file:" prefix makes FFmpeg read the whole text as a file name, so a name
    // such as "concat:a|b" or "http://x" is only ever a (missing) local file.
    const QByteArray url = QByteArrayLiteral("file:") + info.absoluteFilePath().toUtf8();

    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    av_dict_set(&options, "format_whitelist", kAllowedDemuxers, 0);
    av_dict_set(&options, "enable_drefs", "0", 0);

    MediaOpenCount::note(info.absoluteFilePath());
    AVFormatContext* raw = avformat_alloc_context();
    if (!raw) {
        av_dict_free(&options);
        return std::unexpected(MediaError::cannotOpen);
    }
    raw->protocol_whitelist = av_strdup("file");
    raw->format_whitelist = av_strdup(kAllowedDemuxers);
    const int rc = avformat_open_input(&raw, url.constData(), nullptr, &options);
    av_dict_free(&options);
    if (rc < 0) {
        // avformat_open_input frees the context on failure.
        qCDebug(lcMediaInput) << "cannot open" << path << rc;
        return std::unexpected(MediaError::cannotOpen);
    }
    FormatContextPtr context(raw);
    if (findStreamInfo(context.get(), probed) < 0)
        return std::unexpected(MediaError::cannotOpen);
    return context;
}

bool isImageDemuxer(const AVFormatContext* context)
{
    if (!context || !context->iformat || !context->iformat->name)
        return false;
    const char* name = context->iformat->name;
    const size_t length = std::strlen(name);
    constexpr std::string_view kPipe = "_pipe";
    if (length >= kPipe.size() && std::string_view(name + length - kPipe.size()) == kPipe)
        return true;
    return std::string_view(name) == "image2" || std::string_view(name) == "gif";
}

bool isVideoTrack(const AVFormatContext* context, const AVStream* stream)
{
    const AVCodecParameters* parameters = stream->codecpar;
    return parameters->codec_type == AVMEDIA_TYPE_VIDEO && parameters->codec_id != AV_CODEC_ID_NONE
        && parameters->width > 0 && parameters->height > 0 && !(stream->disposition & AV_DISPOSITION_ATTACHED_PIC)
        && !isImageDemuxer(context);
}

double pixelAspectRatio(const AVStream* stream, const AVFrame* frame)
{
    // Beyond these a "pixel" is a damaged header rather than a picture format.
    constexpr double kLowest = 1.0 / 8.0;
    constexpr double kHighest = 8.0;
    // The container's word wins over the codec's, as in every player.
    for (const AVRational ratio : {stream->sample_aspect_ratio, frame ? frame->sample_aspect_ratio : AVRational{0, 1},
                                   stream->codecpar->sample_aspect_ratio}) {
        if (ratio.num <= 0 || ratio.den <= 0)
            continue;
        const double value = av_q2d(ratio);
        if (std::isfinite(value) && value >= kLowest && value <= kHighest)
            return value;
        return 1.0;
    }
    return 1.0;
}

int firstVideoTrack(const AVFormatContext* context)
{
    int first = -1;
    for (unsigned i = 0; i < context->nb_streams; ++i) {
        const AVStream* stream = context->streams[i];
        if (!isVideoTrack(context, stream))
            continue;
        if (stream->disposition & AV_DISPOSITION_DEFAULT)
            return static_cast<int>(i);
        if (first < 0)
            first = static_cast<int>(i);
    }
    return first;
}

int firstAudioTrack(const AVFormatContext* context)
{
    for (unsigned i = 0; i < context->nb_streams; ++i)
        if (context->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_AUDIO)
            return static_cast<int>(i);
    return -1;
}

std::expected<CodecContextPtr, MediaError> openDecoder(const AVStream* stream, bool frameThreads, int threads,
                                                       void (*prepare)(AVCodecContext*))
{
    const AVCodecParameters* parameters = stream->codecpar;
    if (parameters->codec_type == AVMEDIA_TYPE_VIDEO
        && (parameters->width <= 0 || parameters->height <= 0 || parameters->width > kMaxDecodeDimension
            || parameters->height > kMaxDecodeDimension
            || qint64(parameters->width) * parameters->height > kMaxDecodePixels))
        return std::unexpected(MediaError::unsupportedCodec);
    const AVCodec* codec = avcodec_find_decoder(parameters->codec_id);
    if (!codec)
        return std::unexpected(MediaError::unsupportedCodec);
    CodecContextPtr context(avcodec_alloc_context3(codec));
    if (!context || avcodec_parameters_to_context(context.get(), parameters) < 0)
        return std::unexpected(MediaError::unsupportedCodec);
    context->pkt_timebase = stream->time_base;
    // Also bounds pictures whose real size differs from what the container claimed.
    context->max_pixels = kMaxDecodePixels;
    context->thread_count = std::max(threads, 0);
    if (!frameThreads)
        context->thread_type = FF_THREAD_SLICE;
    if (prepare)
        prepare(context.get());
    AVDictionary* options = nullptr;
    const int rc = avcodec_open2(context.get(), codec, &options);
    av_dict_free(&options);
    if (rc < 0)
        return std::unexpected(MediaError::unsupportedCodec);
    return context;
}

MediaTime streamTime(const AVStream* stream, qint64 ticks)
{
    const qint64 start = stream->start_time == AV_NOPTS_VALUE ? 0 : stream->start_time;
    const qint64 relative = saturatingSub(ticks, start);
    const AVRational base = stream->time_base;
    if (base.num == 1 && base.den > 0)
        return MediaTime(relative, base.den);
    // Uncommon time bases: fall back to microseconds.
    return MediaTime(av_rescale_q(relative, base, AVRational{1, 1000000}), 1000000);
}

qint64 streamTicks(const AVStream* stream, const MediaTime& time)
{
    const qint64 start = stream->start_time == AV_NOPTS_VALUE ? 0 : stream->start_time;
    if (!time.isValid())
        return start;
    const qint64 ticks = av_rescale_q_rnd(time.value, AVRational{1, time.timescale}, stream->time_base,
                                          static_cast<AVRounding>(AV_ROUND_NEAR_INF | AV_ROUND_PASS_MINMAX));
    return saturatingAdd(ticks, start);
}

} // namespace oryn::media_detail
