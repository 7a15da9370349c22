#include "Platform/Media/MediaFileInfo.h"

#include "Platform/Media/detail/FfmpegInput.h"

extern "C" {
#include <libavutil/display.h>
#include <libavutil/pixdesc.h>
}

#include <QDateTime>
#include <QFileInfo>
#include <QMutex>

#include <cmath>
#include <map>
#include <tuple>

namespace oryn {

using namespace media_detail;

namespace {

// Above this a "rate" is a time base showing through, not frames per second.
constexpr double kMaxFrameRate = 1000.0;

std::optional<double> frameRateOf(const AVStream* stream)
{
    for (const AVRational rate : {stream->avg_frame_rate, stream->r_frame_rate}) {
        if (rate.num > 0 && rate.den > 0) {
            const double value = av_q2d(rate);
            if (std::isfinite(value) && value > 0 && value <= kMaxFrameRate)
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
        info.pixelAspectRatio = pixelAspectRatio(stream);
        size_t size = 0;
        const uint8_t* matrix = av_stream_get_side_data(stream, AV_PKT_DATA_DISPLAYMATRIX, &size);
        if (matrix && size >= 9 * sizeof(qint32)) {
            qint32 values[9];
            std::memcpy(values, matrix, sizeof values);
            info.preferredTransform = transformFromDisplayMatrix(values);
        }
        info.codecFourCC = fourCharacterCode(parameters->codec_tag, parameters->codec_id);
        if (const AVPixFmtDescriptor* pixels = av_pix_fmt_desc_get(static_cast<AVPixelFormat>(parameters->format));
            pixels && pixels->nb_components > 0 && pixels->comp[0].depth > 0)
            info.bitDepth = pixels->comp[0].depth;
        if (parameters->color_primaries != AVCOL_PRI_UNSPECIFIED && parameters->color_primaries != AVCOL_PRI_RESERVED
            && parameters->color_primaries != AVCOL_PRI_RESERVED0)
            if (const char* name = av_color_primaries_name(parameters->color_primaries))
                info.colorPrimaries = QString::fromLatin1(name);
    } else if (parameters->codec_type == AVMEDIA_TYPE_AUDIO) {
        info.channelCount = std::max(0, parameters->ch_layout.nb_channels);
        info.sampleRate = std::max(0, parameters->sample_rate);
    }
    return info;
}

bool isTrack(const AVFormatContext* context, const AVStream* stream)
{
    return isVideoTrack(context, stream) || stream->codecpar->codec_type == AVMEDIA_TYPE_AUDIO;
}

// Microseconds from the file's start to where a stream begins.
qint64 offsetOf(const AVFormatContext* context, const AVStream* stream)
{
    if (stream->start_time == AV_NOPTS_VALUE || context->start_time == AV_NOPTS_VALUE)
        return 0;
    return std::max<qint64>(0,
                            av_rescale_q(stream->start_time, stream->time_base, AV_TIME_BASE_Q) - context->start_time);
}

// The end of the longest track, as the tracks themselves state it.
std::optional<qint64> longestTrack(const AVFormatContext* context)
{
    std::optional<qint64> longest;
    for (unsigned i = 0; i < context->nb_streams; ++i) {
        const AVStream* stream = context->streams[i];
        if (!isTrack(context, stream) || stream->duration == AV_NOPTS_VALUE || stream->duration <= 0)
            continue;
        const qint64 end =
            offsetOf(context, stream) + av_rescale_q(stream->duration, stream->time_base, AV_TIME_BASE_Q);
        longest = std::max(longest.value_or(0), end);
    }
    return longest;
}

// The end of the last packet of any track, found by reading the whole file (no
// decoding): for files whose length was only guessed from a bit rate.
std::optional<qint64> readDemuxedEnd(AVFormatContext* context)
{
    media_detail::PacketPtr packet(av_packet_alloc());
    if (!packet)
        return std::nullopt;
    std::optional<qint64> end;
    const qint64 start = context->start_time == AV_NOPTS_VALUE ? 0 : context->start_time;
    while (av_read_frame(context, packet.get()) >= 0) {
        const AVStream* stream = context->streams[packet->stream_index];
        const qint64 pts = packet->pts != AV_NOPTS_VALUE ? packet->pts : packet->dts;
        if (isTrack(context, stream) && pts != AV_NOPTS_VALUE) {
            const qint64 last =
                av_rescale_q(pts + std::max<qint64>(0, packet->duration), stream->time_base, AV_TIME_BASE_Q) - start;
            end = std::max(end.value_or(0), last);
        }
        av_packet_unref(packet.get());
    }
    return end;
}

// Measured lengths by file, so that a composition rebuilt after every edit does not
// read a long MP3 through each time. A changed file (size or time) is measured again.
std::optional<qint64> demuxedEnd(AVFormatContext* context, const QString& path)
{
    struct Key {
        QString path;
        qint64 size;
        QDateTime modified;
        bool operator<(const Key& other) const
        {
            return std::tie(path, size, modified) < std::tie(other.path, other.size, other.modified);
        }
    };
    static QMutex mutex;
    static std::map<Key, std::optional<qint64>> measured;
    constexpr size_t kMaxRemembered = 512;
    const QFileInfo file(path);
    const Key key{file.absoluteFilePath(), file.size(), file.lastModified()};
    {
        const QMutexLocker lock(&mutex);
        if (const auto it = measured.find(key); it != measured.end())
            return it->second;
    }
    const std::optional<qint64> end = readDemuxedEnd(context);
    const QMutexLocker lock(&mutex);
    if (measured.size() >= kMaxRemembered)
        measured.clear();
    measured.emplace(key, end);
    return end;
}

// Where the data of an indexed file (MP4, QuickTime) really ends: a file cut short
// keeps an index that lists samples past its last byte. The end is the earliest
// sample that is missing, per track, and the latest of those over the tracks;
// nothing when every sample is there.
std::optional<qint64> indexedDataEnd(const AVFormatContext* context)
{
    if (!context->pb)
        return std::nullopt;
    const qint64 fileSize = avio_size(context->pb);
    if (fileSize <= 0)
        return std::nullopt;
    bool cut = false;
    qint64 end = 0;
    for (unsigned i = 0; i < context->nb_streams; ++i) {
        AVStream* stream = context->streams[i];
        if (!isTrack(context, stream))
            continue;
        const int count = avformat_index_get_entries_count(stream);
        std::optional<qint64> firstMissing;
        qint64 lastPresent = AV_NOPTS_VALUE;
        for (int k = 0; k < count; ++k) {
            const AVIndexEntry* entry = avformat_index_get_entry(stream, k);
            if (!entry || entry->timestamp == AV_NOPTS_VALUE)
                continue;
            if (entry->pos < 0 || entry->size <= 0)
                return std::nullopt; // an index of positions only (key frames): proves nothing
            if (entry->pos + entry->size > fileSize)
                firstMissing = std::min<qint64>(firstMissing.value_or(entry->timestamp), entry->timestamp);
            else
                lastPresent = std::max<qint64>(lastPresent, entry->timestamp);
        }
        if (count == 0)
            continue;
        const qint64 streamStart = stream->start_time == AV_NOPTS_VALUE ? 0 : stream->start_time;
        qint64 trackEnd = 0;
        if (firstMissing) {
            cut = true;
            trackEnd = av_rescale_q(*firstMissing - streamStart, stream->time_base, AV_TIME_BASE_Q);
        } else if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0) {
            trackEnd = av_rescale_q(stream->duration, stream->time_base, AV_TIME_BASE_Q);
        } else if (lastPresent != AV_NOPTS_VALUE) {
            trackEnd = av_rescale_q(lastPresent - streamStart, stream->time_base, AV_TIME_BASE_Q);
        }
        end = std::max(end, offsetOf(context, stream) + std::max<qint64>(0, trackEnd));
    }
    if (!cut)
        return std::nullopt;
    return end;
}

// The length of the file, checked against what its tracks hold: a container may
// claim more than its tracks (a damaged header), a length guessed from the bit rate
// is wrong for variable bit rates without a length header, and a file cut short
// still carries the length of the whole.
std::optional<MediaTime> durationOf(AVFormatContext* context, const QString& path)
{
    const std::optional<qint64> container = context->duration != AV_NOPTS_VALUE && context->duration > 0
        ? std::optional<qint64>(context->duration)
        : std::nullopt;
    const std::optional<qint64> tracks = longestTrack(context);
    std::optional<qint64> length = container ? container : tracks;
    if (context->duration_estimation_method == AVFMT_DURATION_FROM_BITRATE) {
        if (const auto measured = demuxedEnd(context, path); measured && *measured > 0)
            length = measured;
    } else if (container && tracks) {
        // Edit lists and rounding make the two differ a little; only a claim well
        // beyond every track is a lie.
        const qint64 slack = std::max<qint64>(AV_TIME_BASE / 2, *tracks / 50);
        if (*container > *tracks + slack)
            length = tracks;
    }
    if (const auto available = indexedDataEnd(context); available && length && *available < *length)
        length = available;
    if (!length || *length <= 0)
        return std::nullopt;
    return MediaTime(*length, AV_TIME_BASE);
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
        {AV_CODEC_ID_H264, "avc1"},       {AV_CODEC_ID_HEVC, "hvc1"},       {AV_CODEC_ID_PRORES, "apcn"},
        {AV_CODEC_ID_MPEG4, "mp4v"},      {AV_CODEC_ID_MJPEG, "jpeg"},      {AV_CODEC_ID_VP9, "vp09"},
        {AV_CODEC_ID_AV1, "av01"},        {AV_CODEC_ID_DNXHD, "AVdn"},      {AV_CODEC_ID_PNG, "png "},
        {AV_CODEC_ID_MPEG2VIDEO, "mp2v"}, {AV_CODEC_ID_MPEG1VIDEO, "mp1v"}, {AV_CODEC_ID_H263, "h263"},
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

std::optional<QSize> MediaTrackInfo::displaySize() const
{
    if (!naturalSize)
        return std::nullopt;
    return QSize(displayWidth(naturalSize->width(), pixelAspectRatio), naturalSize->height());
}

int displayWidth(int storedWidth, double pixelAspectRatio)
{
    if (!std::isfinite(pixelAspectRatio) || pixelAspectRatio <= 0)
        return std::max(1, storedWidth);
    return std::max(1, static_cast<int>(std::lround(storedWidth * pixelAspectRatio)));
}

std::expected<MediaFileInfo, MediaError> loadMediaFileInfo(const QString& path)
{
    auto context = openLocalInput(path);
    if (!context)
        return std::unexpected(context.error());
    // A picture is not a movie, whatever its name says.
    if (isImageDemuxer(context->get()))
        return std::unexpected(MediaError::stillImage);
    MediaFileInfo info;
    // The track a player shows (the default one) comes first, so that readers of the
    // first track see what the editor shows; the others follow in file order.
    const int shown = firstVideoTrack(context->get());
    if (shown >= 0)
        info.videoTracks.append(trackInfo((*context)->streams[shown]));
    for (unsigned i = 0; i < (*context)->nb_streams; ++i) {
        const AVStream* stream = (*context)->streams[i];
        if (static_cast<int>(i) == shown)
            continue;
        if (isVideoTrack(context->get(), stream))
            info.videoTracks.append(trackInfo(stream));
        else if (stream->codecpar->codec_type == AVMEDIA_TYPE_AUDIO)
            info.audioTracks.append(trackInfo(stream));
    }
    // Last: measuring may read the file through.
    info.duration = durationOf(context->get(), path);
    return info;
}

} // namespace oryn
