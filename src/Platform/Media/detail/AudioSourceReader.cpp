#include "Platform/Media/detail/AudioSourceReader.h"

#include "Platform/Media/detail/FfmpegInput.h"

extern "C" {
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include <cmath>
#include <deque>
#include <vector>

namespace oryn::media_detail {

namespace {
struct SwrDeleter {
    void operator()(SwrContext* c) const { swr_free(&c); }
};
using SwrPtr = std::unique_ptr<SwrContext, SwrDeleter>;
constexpr qint64 kFarAhead = AudioSourceReader::kSampleRate * 2;
} // namespace

struct AudioSourceReader::State {
    FormatContextPtr format;
    CodecContextPtr decoder;
    AVStream* stream = nullptr;
    SwrPtr resampler;
    int outputChannels = 0; ///< of the resampler: 1 or 2
    std::function<std::vector<double>(int)> matrix; ///< the caller's routing, if any
    PacketPtr packet{av_packet_alloc()};
    FramePtr frame{av_frame_alloc()};
    // Decoded stereo frames [bufferStart, bufferStart + left.size()).
    std::deque<float> left, right;
    qint64 bufferStart = 0;
    bool positioned = false; ///< bufferStart is known
    bool ended = false;

    qint64 bufferEnd() const { return bufferStart + qint64(left.size()); }

    void seek(qint64 position)
    {
        const MediaTime target(std::max<qint64>(0, position), kSampleRate);
        avformat_seek_file(format.get(), stream->index, std::numeric_limits<qint64>::min(), streamTicks(stream, target),
                           streamTicks(stream, target), 0);
        avcodec_flush_buffers(decoder.get());
        resampler.reset();
        left.clear();
        right.clear();
        positioned = false;
        ended = false;
    }

    bool ensureResampler(const AVFrame* input)
    {
        if (resampler)
            return true;
        // Streams that only give a channel count get the usual layout for it.
        AVChannelLayout in{};
        if (input->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
            av_channel_layout_default(&in, input->ch_layout.nb_channels);
        else if (av_channel_layout_copy(&in, &input->ch_layout) < 0)
            return false;
        // Mono and stereo pass as they are; anything wider is folded down with the
        // resampler's standard matrix (centre and surrounds at -3 dB into both
        // sides), so dialogue on the centre channel is heard.
        const int inChannels = in.nb_channels;
        AVChannelLayout out{};
        std::vector<double> routing;
        if (matrix) {
            routing = matrix(inChannels);
            if (routing.size() != size_t(2 * std::max(inChannels, 0)))
                routing.clear();
        }
        if (inChannels > 2 || !routing.empty())
            out = AV_CHANNEL_LAYOUT_STEREO;
        else
            av_channel_layout_copy(&out, &in);
        SwrContext* raw = nullptr;
        const int ok = swr_alloc_set_opts2(&raw, &out, AV_SAMPLE_FMT_FLTP, kSampleRate, &in,
                                           static_cast<AVSampleFormat>(input->format), input->sample_rate, 0, nullptr);
        outputChannels = out.nb_channels;
        av_channel_layout_uninit(&out);
        av_channel_layout_uninit(&in);
        if (ok < 0)
            return false;
        // Sources at other rates (44.1 kHz, 96 kHz, odd camera rates) go through
        // libsoxr's high-quality converter rather than the default one.
        if (input->sample_rate != kSampleRate)
            av_opt_set_int(raw, "resampler", SWR_ENGINE_SOXR, 0);
        resampler.reset(raw);
        if (!routing.empty() && swr_set_matrix(raw, routing.data(), inChannels) < 0) {
            resampler.reset();
            return false;
        }
        if (swr_init(raw) < 0) {
            resampler.reset();
            return false;
        }
        return true;
    }

    void append(const AVFrame* input)
    {
        if (input->ch_layout.nb_channels <= 0 || !ensureResampler(input))
            return;
        if (!positioned) {
            const qint64 pts = input->best_effort_timestamp;
            bufferStart = pts == AV_NOPTS_VALUE ? 0 : std::llround(streamTime(stream, pts).seconds() * kSampleRate);
            positioned = true;
        }
        const int channels = outputChannels;
        const int capacity = swr_get_out_samples(resampler.get(), input->nb_samples);
        std::vector<std::vector<float>> planes(size_t(channels), std::vector<float>(size_t(std::max(capacity, 0))));
        std::vector<uint8_t*> pointers;
        for (auto& p : planes)
            pointers.push_back(reinterpret_cast<uint8_t*>(p.data()));
        const int made = swr_convert(resampler.get(), pointers.data(), capacity,
                                     const_cast<const uint8_t**>(input->extended_data), input->nb_samples);
        for (int i = 0; i < made; ++i) {
            left.push_back(planes[0][size_t(i)]);
            right.push_back(planes[channels > 1 ? 1 : 0][size_t(i)]);
        }
    }

    // Decodes one more frame into the buffer; false at the end of the track.
    bool decodeMore()
    {
        while (!ended) {
            const int received = avcodec_receive_frame(decoder.get(), frame.get());
            if (received == 0) {
                append(frame.get());
                av_frame_unref(frame.get());
                return true;
            }
            if (received == AVERROR_EOF) {
                ended = true;
                break;
            }
            const int read = av_read_frame(format.get(), packet.get());
            if (read < 0) {
                avcodec_send_packet(decoder.get(), nullptr);
                continue;
            }
            if (packet->stream_index == stream->index)
                avcodec_send_packet(decoder.get(), packet.get());
            av_packet_unref(packet.get());
        }
        return false;
    }
};

AudioSourceReader::AudioSourceReader(std::unique_ptr<State> state)
    : d(std::move(state))
{
}

AudioSourceReader::~AudioSourceReader() = default;

std::expected<std::unique_ptr<AudioSourceReader>, MediaError> AudioSourceReader::open(const QString& path)
{
    auto format = openLocalInput(path);
    if (!format)
        return std::unexpected(format.error());
    const int index = firstAudioTrack(format->get());
    if (index < 0)
        return std::unexpected(MediaError::noAudioTrack);
    auto state = std::make_unique<State>();
    state->stream = (*format)->streams[index];
    auto decoder = openDecoder(state->stream);
    if (!decoder)
        return std::unexpected(decoder.error());
    for (unsigned i = 0; i < (*format)->nb_streams; ++i)
        (*format)->streams[i]->discard = int(i) == index ? AVDISCARD_DEFAULT : AVDISCARD_ALL;
    state->format = std::move(*format);
    state->decoder = std::move(*decoder);
    return std::unique_ptr<AudioSourceReader>(new AudioSourceReader(std::move(state)));
}

void AudioSourceReader::setChannelMatrix(std::function<std::vector<double>(int)> matrix)
{
    d->matrix = std::move(matrix);
    d->resampler.reset();
}

void AudioSourceReader::mixInto(qint64 position, int count, float* out, const float* gain)
{
    State& s = *d;
    if (s.positioned && (position < s.bufferStart || position > s.bufferEnd() + kFarAhead))
        s.seek(position);
    else if (!s.positioned && position > kFarAhead)
        s.seek(position);
    const qint64 end = position + count;
    while ((!s.positioned || s.bufferEnd() < end) && s.decodeMore()) {
        // Keep the buffer short: drop what lies before the request.
        while (s.positioned && s.bufferStart < position && !s.left.empty()) {
            s.left.pop_front();
            s.right.pop_front();
            ++s.bufferStart;
        }
    }
    if (!s.positioned)
        return;
    for (int i = 0; i < count; ++i) {
        const qint64 at = position + i - s.bufferStart;
        if (at < 0 || at >= qint64(s.left.size()))
            continue;
        out[2 * i] += gain[i] * s.left[size_t(at)];
        out[2 * i + 1] += gain[i] * s.right[size_t(at)];
    }
}

} // namespace oryn::media_detail
