/*
 * Lists the packets of one video track with their times, sizes and key flags, by demuxing alone.
 * The file is opened with its other tracks discarded, the track's header fills in codec, rate and
 * length, and a read loop then appends packets to the log. Short spans are read in one go and long
 * ones in spaced windows, each seek clearing the decoding-time check that the loop carries from
 * packet to packet. Reading overshoots the wanted range on purpose, so the final range filter has
 * to run after it, and the fallback length is worked out from what that filter leaves.
 */
#include "Platform/Media/VideoPacketLog.h"

#include "Platform/Media/detail/FfmpegInput.h"

#include <cmath>
#include <limits>

namespace oryn {

using namespace media_detail;

namespace {

// Takes the lowest byte first: 0x31637661 gives 61 76 63 31, which is "avc1". One unprintable byte
// makes the whole result empty, and space padding at the ends is trimmed.
QString fourCCOf(uint32_t tag)
{
    if (tag == 0)
        return {};
    QString out;
    for (int i = 0; i < 4; ++i) {
        const char c = char((tag >> (8 * i)) & 0xff);
        if (c < 0x20 || c > 0x7e)
            return {};
        out.append(QLatin1Char(c));
    }
    return out.trimmed();
}

/// The file at `path` with every track but its first picture track, `index`, set aside.
std::expected<FormatContextPtr, MediaError> openPictureTrack(const QString& path, int& index)
{
    auto format = openLocalInput(path);
    if (!format)
        return std::unexpected(format.error());
    if (isImageDemuxer(format->get()))
        return std::unexpected(MediaError::stillImage);
    index = firstVideoTrack(format->get());
    if (index < 0)
        return std::unexpected(MediaError::noVideoTrack);
    AVFormatContext* context = format->get();
    const AVCodecParameters* par = context->streams[index]->codecpar;
    // The product is taken in 64 bits so that two large int dimensions cannot overflow before the
    // comparison.
    if (par->width <= 0 || par->height <= 0 || par->width > kMaxDecodeDimension || par->height > kMaxDecodeDimension
        || qint64(par->width) * par->height > kMaxDecodePixels)
        return std::unexpected(MediaError::decodeFailed);
    for (unsigned i = 0; i < context->nb_streams; ++i)
        if (int(i) != index)
            context->streams[i]->discard = AVDISCARD_ALL;
    return format;
}

/// What the track's header says of its coding, rate and length.
VideoPacketLog describedTrack(const AVFormatContext* context, const AVStream* stream)
{
    const AVCodecParameters* par = stream->codecpar;
    VideoPacketLog log;
    log.codecName = QString::fromLatin1(avcodec_get_name(par->codec_id));
    if (const char* profile = avcodec_profile_name(par->codec_id, par->profile))
        log.profileName = QString::fromLatin1(profile);
    log.fourCC = fourCCOf(par->codec_tag);
    // An average rate with a zero numerator means unknown, so the stream's base rate stands in. If
    // that is unusable too, the rate stays 0, which later code tests before dividing by it.
    const AVRational rate = stream->avg_frame_rate.num > 0 ? stream->avg_frame_rate : stream->r_frame_rate;
    log.frameRate = rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 0;
    const double timeBase = av_q2d(stream->time_base);
    // The two lengths use different units: the stream's counts its own time base (900000 at
    // 1/90000 is 10 s), the container's counts AV_TIME_BASE units (10000000 is 10 s).
    if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0)
        log.durationSeconds = double(stream->duration) * timeBase;
    else if (context->duration != AV_NOPTS_VALUE && context->duration > 0)
        log.durationSeconds = double(context->duration) / AV_TIME_BASE;
    if (!std::isfinite(log.durationSeconds) || log.durationSeconds < 0)
        log.durationSeconds = 0;
    return log;
}

// Packets lie in file order, so the latest time need not belong to the last one. One frame's
// length is added for the time that picture stays on screen: 9.96 s at 25 fps ends at 10 s.
double lastPacketEnd(const VideoPacketLog& log)
{
    double last = 0;
    for (const VideoPacketLog::Packet& p : log.packets)
        last = std::max(last, p.seconds);
    return last + (log.frameRate > 0 ? 1.0 / log.frameRate : 0.0);
}

} // namespace

std::expected<VideoPacketLog, MediaError> VideoPacketLog::read(const QString& path, double fromSeconds,
                                                               double toSeconds, const std::atomic<bool>* cancel)
{
    // NaN fails every comparison and so needs its own test; an infinite end passes.
    if (std::isnan(fromSeconds) || std::isnan(toSeconds) || fromSeconds < 0 || toSeconds <= fromSeconds)
        return std::unexpected(MediaError::noFrameAtTime);
    int index = -1;
    auto format = openPictureTrack(path, index);
    if (!format)
        return std::unexpected(format.error());
    AVFormatContext* context = format->get();
    AVStream* stream = context->streams[index];
    VideoPacketLog log = describedTrack(context, stream);
    const double timeBase = av_q2d(stream->time_base);
    const qint64 start = stream->start_time == AV_NOPTS_VALUE ? 0 : stream->start_time;

    PacketPtr packet{av_packet_alloc()};
    if (!packet)
        return std::unexpected(MediaError::decodeFailed);
    // Reads packets until `until` seconds (or the end); false at the end of the file.
    qint64 lastDts = AV_NOPTS_VALUE;
    bool timed = false; // a packet with a time was met: from then on an untimed one is broken
    qint64 untimed = 0; // packets of a stream that states no times
    const auto readUntil = [&](double until) {
        while (!(cancel && cancel->load())) {
            if (av_read_frame(context, packet.get()) < 0)
                return false;
            if (packet->stream_index != index) {
                av_packet_unref(packet.get());
                continue;
            }
            const qint64 ts = packet->pts != AV_NOPTS_VALUE ? packet->pts : packet->dts;
            // Order is judged by decoding time, because presentation times rightly step back where
            // pictures are reordered.
            const bool backwards = packet->dts != AV_NOPTS_VALUE && lastDts != AV_NOPTS_VALUE && packet->dts < lastDts;
            if (ts == AV_NOPTS_VALUE && !timed && log.frameRate > 0 && packet->size >= 0) {
                // An elementary stream states no times at all: its packets follow
                // one another at the nominal rate.
                const double seconds = double(untimed++) / log.frameRate;
                log.packets.append({seconds, qint64(packet->size), (packet->flags & AV_PKT_FLAG_KEY) != 0});
                av_packet_unref(packet.get());
                if (seconds > until)
                    return true;
                continue;
            }
            if (ts != AV_NOPTS_VALUE)
                timed = true;
            if (ts == AV_NOPTS_VALUE || backwards || packet->size < 0) {
                ++log.skippedPackets;
            } else {
                // Only accepted packets move the mark, so a stray early one cannot lower it for
                // those after it.
                if (packet->dts != AV_NOPTS_VALUE)
                    lastDts = packet->dts;
                // With a 1/90000 time base and a start of 9000, a timestamp of 189000 becomes 2 s.
                const double seconds = double(ts - start) * timeBase;
                if (std::isfinite(seconds)) {
                    log.packets.append(
                        {std::max(0.0, seconds), qint64(packet->size), (packet->flags & AV_PKT_FLAG_KEY) != 0});
                    // The packet that crosses the limit is already logged when reading stops.
                    if (seconds > until) {
                        av_packet_unref(packet.get());
                        return true;
                    }
                } else {
                    ++log.skippedPackets;
                }
            }
            av_packet_unref(packet.get());
        }
        // Cancelling and running out of packets both end here, and what was logged so far is kept.
        return false;
    };

    // Pictures reorder around their decoding order: read a little past the end.
    constexpr double kReorderSlack = 1.0;
    const double end = std::min(toSeconds, log.durationSeconds > 0 ? log.durationSeconds : toSeconds);
    const auto seekTo = [&](double seconds) {
        // A seek may land on earlier packets, which would all count as running backwards against
        // the old mark.
        lastDts = AV_NOPTS_VALUE;
        const bool moved = av_seek_frame(context, index, start + qint64(seconds / timeBase), AVSEEK_FLAG_BACKWARD) >= 0;
        return moved || seconds <= 0; // at the start already when the seek is refused
    };
    // An infinite end remains only when no length is stated; it cannot be divided into windows, so
    // the track is read through.
    if (!std::isfinite(end) || end - fromSeconds <= kWholeReadSeconds) {
        if (fromSeconds > 0)
            seekTo(fromSeconds);
        readUntil(end + kReorderSlack);
    } else {
        log.sampled = true;
        // For 0 to 3600 s the step is 90 s: windows start at 0, 90, up to 3510, and cover about
        // 600 s in all.
        const double step = (end - fromSeconds) / kSampleWindows;
        for (int w = 0; w < kSampleWindows && !(cancel && cancel->load()); ++w) {
            const double from = fromSeconds + step * w;
            if (!seekTo(from) || !readUntil(from + kWindowSeconds))
                break;
        }
    }
    // Only the packets shown in the range count.
    log.packets.removeIf([&](const Packet& p) { return p.seconds < fromSeconds || p.seconds >= toSeconds; });
    // A track whose length nobody states lasts until its last packet.
    if (log.durationSeconds <= 0 && !log.packets.isEmpty())
        log.durationSeconds = lastPacketEnd(log);
    return log;
}

} // namespace oryn
