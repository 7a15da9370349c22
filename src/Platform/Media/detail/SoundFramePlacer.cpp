#include "Platform/Media/detail/SoundFramePlacer.h"

extern "C" {
#include <libavutil/intreadwrite.h>
}

#include <algorithm>
#include <limits>

namespace oryn::media_detail {

namespace {

/// The samples a packet's side data asks the decoder to drop from its start.
qint64 skippedAtStart(const AVPacket* packet)
{
    size_t size = 0;
    const uint8_t* data = av_packet_get_side_data(packet, AV_PKT_DATA_SKIP_SAMPLES, &size);
    return data && size >= 4 ? qint64(AV_RL32(data)) : 0;
}

/// Codecs whose decoders give every packet's samples from a cold start, in the
/// packet's own order, so a packet's length read from its size is what a read from
/// the start gives for it. Others (Opus, Vorbis, WMA: decoders that trim, hold back
/// or drop their first packets) are counted by decoding.
bool sizesGiveDecodedLengths(AVCodecID codec)
{
    if (codec >= AV_CODEC_ID_FIRST_AUDIO && codec < AV_CODEC_ID_ADPCM_IMA_QT)
        return true; // PCM
    switch (codec) {
    case AV_CODEC_ID_FLAC:
    case AV_CODEC_ID_AAC:
    case AV_CODEC_ID_AC3:
    case AV_CODEC_ID_EAC3:
    case AV_CODEC_ID_MP2:
    case AV_CODEC_ID_MP3:
    case AV_CODEC_ID_ALAC: return true;
    default: return false;
    }
}

qint64 originOf(const AVStream* stream)
{
    return stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
}

} // namespace

SoundFramePlacer::SoundFramePlacer(QString path, const AVStream* stream)
    : m_path(std::move(path))
    , m_streamIndex(stream->index)
    , m_sampleRate(stream->codecpar->sample_rate)
    , m_timeBase(stream->time_base)
    , m_exact(ticksAreSamples(stream))
{
    // The frame times are taken from the stream's start, as a read from the start
    // numbers its first sample 0.
    if (m_exact)
        m_starts.emplace_back(originOf(stream), 0);
}

SoundFramePlacer::~SoundFramePlacer() = default;

void SoundFramePlacer::primeBeforeSeek(AVFormatContext* format, AVCodecContext* decoder, int streamIndex)
{
    PacketPtr packet(av_packet_alloc());
    FramePtr frame(av_frame_alloc());
    if (!packet || !frame)
        return;
    // A few packets at most: some decoders hold their first packets back.
    for (int read = 0; read < 64 && av_read_frame(format, packet.get()) >= 0; ++read) {
        const bool ours = packet->stream_index == streamIndex;
        if (ours)
            avcodec_send_packet(decoder, packet.get());
        av_packet_unref(packet.get());
        if (ours && avcodec_receive_frame(decoder, frame.get()) >= 0)
            return;
    }
}

bool SoundFramePlacer::ticksAreSamples(const AVStream* stream)
{
    const qint64 rate = stream->codecpar->sample_rate;
    const AVRational base = stream->time_base;
    return rate > 0 && base.num > 0 && base.den > 0 && qint64(base.num) * rate <= qint64(base.den);
}

std::optional<qint64> SoundFramePlacer::firstSampleOf(qint64 ticks)
{
    if (ticks == AV_NOPTS_VALUE || m_sampleRate <= 0)
        return std::nullopt;
    if (m_exact) {
        return av_rescale_q_rnd(ticks - m_starts.front().first, m_timeBase, AVRational{1, m_sampleRate},
                                static_cast<AVRounding>(AV_ROUND_NEAR_INF | AV_ROUND_PASS_MINMAX));
    }
    countUntil(ticks, std::numeric_limits<qint64>::max());
    const auto lower = std::lower_bound(m_starts.begin(), m_starts.end(), ticks,
                                        [](const auto& start, qint64 t) { return start.first < t; });
    if (lower == m_starts.end() || lower->first != ticks)
        return std::nullopt;
    if (std::next(lower) != m_starts.end() && std::next(lower)->first == ticks)
        return std::nullopt;
    return lower->second;
}

std::optional<std::pair<qint64, qint64>> SoundFramePlacer::packetAtOrBefore(qint64 sample)
{
    if (m_sampleRate <= 0)
        return std::nullopt;
    if (m_exact) {
        const qint64 ticks = m_starts.front().first
            + av_rescale_q_rnd(std::max<qint64>(sample, 0), AVRational{1, m_sampleRate}, m_timeBase, AV_ROUND_DOWN);
        return std::pair(ticks, *firstSampleOf(ticks));
    }
    countUntil(std::numeric_limits<qint64>::max(), sample);
    for (auto it = m_starts.rbegin(); it != m_starts.rend(); ++it) {
        if (it->second > sample)
            continue;
        const bool shared = (it != m_starts.rbegin() && std::prev(it)->first == it->first)
            || (std::next(it) != m_starts.rend() && std::next(it)->first == it->first);
        if (!shared)
            return *it;
    }
    return std::nullopt;
}

bool SoundFramePlacer::openCounting()
{
    if (m_input)
        return true;
    if (m_failed)
        return false;
    m_failed = true;
    auto input = openLocalInput(m_path, ProbedStreams::soundOnly);
    if (!input || m_streamIndex >= int((*input)->nb_streams))
        return false;
    m_counted = (*input)->streams[m_streamIndex];
    if (m_counted->codecpar->codec_type != AVMEDIA_TYPE_AUDIO)
        return false;
    for (unsigned i = 0; i < (*input)->nb_streams; ++i)
        (*input)->streams[i]->discard = int(i) == m_streamIndex ? AVDISCARD_DEFAULT : AVDISCARD_ALL;
    m_packet.reset(av_packet_alloc());
    m_frame.reset(av_frame_alloc());
    if (!m_packet || !m_frame)
        return false;
    m_input = std::move(*input);
    m_failed = false;
    return true;
}

qint64 SoundFramePlacer::samplesOf(const AVPacket* packet)
{
    // Whether the sizes give the lengths is settled on the first packet, so that a
    // decoder that counts sees every packet from the start.
    if (!m_sizesGiveLengths)
        m_sizesGiveLengths = sizesGiveDecodedLengths(m_counted->codecpar->codec_id)
            && av_get_audio_frame_duration2(m_counted->codecpar, packet->size) > 0;
    if (*m_sizesGiveLengths) {
        const qint64 length = av_get_audio_frame_duration2(m_counted->codecpar, packet->size);
        return std::max<qint64>(length - skippedAtStart(packet), 0);
    }
    if (!m_counter) {
        auto decoder = openDecoder(m_counted, false, 1);
        if (!decoder) {
            m_failed = true;
            return 0;
        }
        m_counter = std::move(*decoder);
    }
    qint64 samples = 0;
    if (avcodec_send_packet(m_counter.get(), packet) < 0)
        return 0;
    while (avcodec_receive_frame(m_counter.get(), m_frame.get()) >= 0) {
        samples += m_frame->nb_samples;
        av_frame_unref(m_frame.get());
    }
    return samples;
}

void SoundFramePlacer::countUntil(qint64 ticks, qint64 sample)
{
    // Counted far enough: a packet later than the time, or one past the sample.
    const auto far = [&] {
        return !m_starts.empty() && (m_starts.back().first > ticks || m_starts.back().second > sample);
    };
    if (m_ended || far() || !openCounting())
        return;
    while (!far() && !m_failed) {
        if (av_read_frame(m_input.get(), m_packet.get()) < 0) {
            m_ended = true;
            return;
        }
        if (m_packet->stream_index == m_streamIndex) {
            const qint64 time = m_packet->pts != AV_NOPTS_VALUE ? m_packet->pts : m_packet->dts;
            // A packet without a time still takes its samples.
            if (time != AV_NOPTS_VALUE && (m_starts.empty() || time >= m_starts.back().first))
                m_starts.emplace_back(time, m_total);
            m_total += samplesOf(m_packet.get());
        }
        av_packet_unref(m_packet.get());
    }
}

} // namespace oryn::media_detail
