#include "Platform/Media/MediaFileInfo.h"

#include "Platform/Media/detail/FfmpegInput.h"

extern "C" {
#include <libavutil/display.h>
}

namespace oryn {

using namespace media_detail;

namespace {

std::optional<double> frameRateOf(const AVStream* stream)
{
    for (const AVRational rate : {stream->avg_frame_rate, stream->r_frame_rate}) {
        if (rate.num > 0 && rate.den > 0) {
            const double value = av_q2d(rate);
            if (std::isfinite(value) && value > 0)
                return value;
        }
    }
    return std::nullopt;
}

MediaTrackInfo trackInfo(const AVStream* stream)
{
    MediaTrackInfo info;
    const AVCodecParameters* parameters = stream->codecpar;
    info.streamIndex = stream->index;
    if (parameters->codec_type == AVMEDIA_TYPE_VIDEO) {
        info.nominalFrameRate = frameRateOf(stream);
        if (parameters->width > 0 && parameters->height > 0)
            info.naturalSize = QSize(parameters->width, parameters->height);
        size_t size = 0;
        const uint8_t* matrix = av_stream_get_side_data(stream, AV_PKT_DATA_DISPLAYMATRIX, &size);
        if (matrix && size >= 9 * sizeof(qint32)) {
            qint32 values[9];
            std::memcpy(values, matrix, sizeof values);
            info.preferredTransform = transformFromDisplayMatrix(values);
        }
        info.codecFourCC = fourCharacterCode(parameters->codec_tag, parameters->codec_id);
    } else if (parameters->codec_type == AVMEDIA_TYPE_AUDIO) {
        info.channelCount = std::max(0, parameters->ch_layout.nb_channels);
        info.sampleRate = std::max(0, parameters->sample_rate);
    }
    return info;
}

std::optional<MediaTime> durationOf(const AVFormatContext* context)
{
    if (context->duration != AV_NOPTS_VALUE && context->duration > 0)
        return MediaTime(context->duration, AV_TIME_BASE);
    std::optional<MediaTime> longest;
    for (unsigned i = 0; i < context->nb_streams; ++i) {
        const AVStream* stream = context->streams[i];
        if (stream->duration == AV_NOPTS_VALUE || stream->duration <= 0)
            continue;
        if (stream->codecpar->codec_type == AVMEDIA_TYPE_VIDEO && !isVideoTrack(context, stream))
            continue;
        const MediaTime candidate(av_rescale_q(stream->duration, stream->time_base, AVRational{1, AV_TIME_BASE}),
            AV_TIME_BASE);
        if (!longest || candidate > *longest)
            longest = candidate;
    }
    return longest;
}

} // namespace

std::optional<QString> fourCharacterCode(quint32 codecTag, int codecId)
{
    if (codecTag != 0) {
        QString text;
        bool printable = true;
        for (int shift = 0; shift < 32; shift += 8) {
            const auto byte = static_cast<char>((codecTag >> shift) & 0xFF);
            printable = printable && byte >= 0x20 && byte < 0x7F;
            text.append(QLatin1Char(byte));
        }
        if (printable)
            return text;
    }
    struct Entry {
        AVCodecID id;
        const char* code;
    };
    static constexpr Entry kTable[] = {
        {AV_CODEC_ID_H264, "avc1"},
        {AV_CODEC_ID_HEVC, "hvc1"},
        {AV_CODEC_ID_PRORES, "apcn"},
        {AV_CODEC_ID_MPEG4, "mp4v"},
        {AV_CODEC_ID_MJPEG, "jpeg"},
        {AV_CODEC_ID_VP9, "vp09"},
        {AV_CODEC_ID_AV1, "av01"},
        {AV_CODEC_ID_DNXHD, "AVdn"},
        {AV_CODEC_ID_PNG, "png "},
        {AV_CODEC_ID_MPEG2VIDEO, "mp2v"},
        {AV_CODEC_ID_MPEG1VIDEO, "mp1v"},
        {AV_CODEC_ID_H263, "h263"},
        {AV_CODEC_ID_VP8, "vp08"},
    };
    for (const Entry& entry : kTable)
        if (entry.id == codecId)
            return QString::fromLatin1(entry.code);
    return std::nullopt;
}

QTransform transformFromDisplayMatrix(const qint32 matrix[9])
{
    const auto fixed = [](qint32 v) { return static_cast<double>(v) / 65536.0; };
    // Same layout as the track header matrix: [a b u; c d v; tx ty w].
    return QTransform(fixed(matrix[0]), fixed(matrix[1]), fixed(matrix[3]), fixed(matrix[4]), fixed(matrix[6]),
        fixed(matrix[7]));
}

std::expected<MediaFileInfo, MediaError> loadMediaFileInfo(const QString& path)
{
    auto context = openLocalInput(path);
    if (!context)
        return std::unexpected(context.error());
    MediaFileInfo info;
    info.duration = durationOf(context->get());
    for (unsigned i = 0; i < (*context)->nb_streams; ++i) {
        const AVStream* stream = (*context)->streams[i];
        if (isVideoTrack(context->get(), stream))
            info.videoTracks.append(trackInfo(stream));
        else if (stream->codecpar->codec_type == AVMEDIA_TYPE_AUDIO)
            info.audioTracks.append(trackInfo(stream));
    }
    return info;
}

} // namespace oryn
