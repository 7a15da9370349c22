#include "Platform/Media/detail/AudioSourceReader.h"

#include "Platform/Media/detail/FfmpegInput.h"
#include "Platform/Media/detail/SoundFramePlacer.h"

extern "C" {
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <cmath>
#include <deque>
#include <expected>
#include <limits>
#include <numeric>
#include <optional>
#include <utility>
#include <vector>

namespace oryn::media_detail {

namespace {
struct SwrDeleter {
    void operator()(SwrContext* c) const { swr_free(&c); }
};
using SwrPtr = std::unique_ptr<SwrContext, SwrDeleter>;
constexpr qint64 kFarAhead = AudioSourceReader::kSampleRate * 2;

/// A file opened for its first sound track, with a decoder that has decoded nothing.
struct OpenedTrack {
    FormatContextPtr format;
    AVStream* stream = nullptr;
    CodecContextPtr decoder;
};

std::expected<OpenedTrack, MediaError> openTrack(const QString& path)
{
    auto format = openLocalInput(path, ProbedStreams::soundOnly);
    if (!format)
        return std::unexpected(format.error());
    const int index = firstAudioTrack(format->get());
    if (index < 0)
        return std::unexpected(MediaError::noAudioTrack);
    OpenedTrack opened;
    opened.stream = (*format)->streams[index];
    // One thread, no frame threads: a packet holding several frames (a FLAC parser's,
    // around a damaged frame) is decoded whole, the same on every machine.
    auto decoder = openDecoder(opened.stream, false, 1);
    if (!decoder)
        return std::unexpected(decoder.error());
    for (unsigned i = 0; i < (*format)->nb_streams; ++i)
        (*format)->streams[i]->discard = int(i) == index ? AVDISCARD_DEFAULT : AVDISCARD_ALL;
    opened.format = std::move(*format);
    opened.decoder = std::move(*decoder);
    return opened;
}

// One channel's decoded frames, oldest first: appended at the back and dropped
// from the front in runs, with the samples contiguous so a block is read in one
// plain loop. The dropped front is reclaimed once it outweighs what is kept.
class DecodedRun {
public:
    size_t size() const { return m_data.size() - m_head; }
    const float* data() const { return m_data.data() + m_head; }
    void append(const float* from, size_t n) { m_data.insert(m_data.end(), from, from + n); }
    void dropFront(size_t n)
    {
        m_head += std::min(n, size());
        if (m_head >= 65536 && m_head >= m_data.size() / 2) {
            m_data.erase(m_data.begin(), m_data.begin() + std::ptrdiff_t(m_head));
            m_head = 0;
        }
    }
    void clear()
    {
        m_data.clear();
        m_head = 0;
    }

private:
    std::vector<float> m_data;
    size_t m_head = 0;
};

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
    DecodedRun left, right;
    qint64 bufferStart = 0;
    bool positioned = false; ///< bufferStart is known
    bool ended = false;
    /// Decoding resumed after a seek, so the first frame is placed by its time.
    bool sought = false;
    bool decodedAny = false;
    std::unique_ptr<SoundFramePlacer> placer;
    QString path;

    // With channel delays the decoded channels are kept apart at 48 kHz (from
    // bufferStart, like left and right) and mixed as they are read, each from its
    // own delayed position, through `mixer` (the same down-mix or routing, with
    // no change of rate).
    std::vector<int> delays; ///< frames per input channel
    int maxDelay = 0;
    SwrPtr mixer;
    std::vector<std::deque<float>> inputs;
    std::vector<std::vector<float>> gathered, mixed;
    std::vector<const uint8_t*> gatheredPlanes;
    std::vector<std::vector<float>> converted; ///< the resampler's output of one frame
    std::vector<uint8_t*> convertedPlanes;
    std::vector<const uint8_t*> inputPlanes;
    std::vector<uint8_t*> mixedPlanes;

    bool delayed() const { return maxDelay > 0; }
    qint64 bufferedFrames() const
    {
        if (!delayed())
            return qint64(left.size());
        return inputs.empty() ? 0 : qint64(inputs.front().size());
    }
    qint64 bufferEnd() const { return bufferStart + bufferedFrames(); }
    /// Drops the frames before `first` (as many as are buffered).
    void dropBefore(qint64 first)
    {
        const qint64 n = std::min(first - bufferStart, bufferedFrames());
        if (n <= 0)
            return;
        if (delayed()) {
            for (auto& channel : inputs)
                channel.erase(channel.begin(),
                              channel.begin() + std::ptrdiff_t(std::min<qint64>(n, qint64(channel.size()))));
        } else {
            left.dropFront(size_t(n));
            right.dropFront(size_t(n));
        }
        bufferStart += n;
    }

    void seek(qint64 position)
    {
        const MediaTime target(std::max<qint64>(0, position), kSampleRate);
        qint64 ticks = streamTicks(stream, target);
        sought = true;
        if (!SoundFramePlacer::ticksAreSamples(stream)) {
            // Ticks coarser than samples: land on a packet whose first sample is
            // known, or read from the start when none is.
            const int rate = stream->codecpar->sample_rate;
            const auto landing = placer->packetAtOrBefore(av_rescale(target.value, rate, kSampleRate));
            if (!landing) {
                readFromTheStart();
                return;
            }
            ticks = landing->first;
        }
        if (!std::exchange(decodedAny, true))
            SoundFramePlacer::primeBeforeSeek(format.get(), decoder.get(), stream->index);
        avformat_seek_file(format.get(), stream->index, std::numeric_limits<qint64>::min(), ticks, ticks, 0);
        avcodec_flush_buffers(decoder.get());
        startOver();
    }

    /// Drops what was decoded and converted before a seek or a fresh start.
    void startOver()
    {
        resampler.reset();
        mixer.reset();
        left.clear();
        right.clear();
        inputs.clear();
        positioned = false;
        ended = false;
    }

    /// Where the first frame decoded since the last seek (or the start) begins, in
    /// samples of the track's own rate; none when its time does not tell it to the
    /// sample.
    std::optional<qint64> placeFirst(const AVFrame* input)
    {
        const qint64 pts = input->best_effort_timestamp;
        if (SoundFramePlacer::ticksAreSamples(stream))
            return pts == AV_NOPTS_VALUE ? 0 : placer->firstSampleOf(pts);
        if (!sought)
            return 0;
        return placer->firstSampleOf(pts);
    }

    /// The frame's planes (one for packed samples), each from sample `skip` on.
    std::vector<const uint8_t*>& samplesFrom(const AVFrame* input, qint64 skip)
    {
        const auto sampleFormat = static_cast<AVSampleFormat>(input->format);
        const bool planar = av_sample_fmt_is_planar(sampleFormat);
        const int planes = planar ? input->ch_layout.nb_channels : 1;
        const qint64 bytes = skip * av_get_bytes_per_sample(sampleFormat) * (planar ? 1 : input->ch_layout.nb_channels);
        inputPlanes.resize(size_t(planes));
        for (int p = 0; p < planes; ++p)
            inputPlanes[size_t(p)] = input->extended_data[p] + bytes;
        return inputPlanes;
    }

    /// Reads again from the start of a fresh opening, as a read from the start reads:
    /// a decoder that has decoded anything no longer trims the encoder's delay (Opus's
    /// pre-skip) from its next first frame, and a demuxer's seek to the start need
    /// not land on the first packet.
    void readFromTheStart()
    {
        if (auto fresh = openTrack(path); fresh && fresh->stream->index == stream->index) {
            format = std::move(fresh->format);
            stream = fresh->stream;
            decoder = std::move(fresh->decoder);
            decodedAny = false;
        } else {
            // The file cannot be opened again: its start, as this opening reaches it.
            const qint64 origin = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
            avformat_seek_file(format.get(), stream->index, std::numeric_limits<qint64>::min(), origin, origin, 0);
            avcodec_flush_buffers(decoder.get());
        }
        startOver();
        sought = false;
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
        outputChannels = out.nb_channels;
        // Delayed channels are converted to 48 kHz as they are and mixed when read.
        const bool ok = delayed() ? makeConverter(resampler, in, input, in, {}) && makeMixer(in, out, routing)
                                  : makeConverter(resampler, in, input, out, routing);
        av_channel_layout_uninit(&out);
        av_channel_layout_uninit(&in);
        if (delayed())
            inputs.resize(size_t(inChannels));
        return ok;
    }

    static bool makeConverter(SwrPtr& into, const AVChannelLayout& in, const AVFrame* input, const AVChannelLayout& out,
                              const std::vector<double>& routing)
    {
        SwrContext* raw = nullptr;
        // The converter takes its layouts by pointer and only reads them.
        if (swr_alloc_set_opts2(&raw, const_cast<AVChannelLayout*>(&out), AV_SAMPLE_FMT_FLTP, kSampleRate,
                                const_cast<AVChannelLayout*>(&in), static_cast<AVSampleFormat>(input->format),
                                input->sample_rate, 0, nullptr)
            < 0)
            return false;
        // Sources at other rates (44.1 kHz, 96 kHz, odd camera rates) go through
        // libsoxr's high-quality converter rather than the default one.
        if (input->sample_rate != kSampleRate)
            av_opt_set_int(raw, "resampler", SWR_ENGINE_SOXR, 0);
        into.reset(raw);
        if ((!routing.empty() && swr_set_matrix(raw, routing.data(), in.nb_channels) < 0) || swr_init(raw) < 0) {
            into.reset();
            return false;
        }
        return true;
    }

    bool makeMixer(const AVChannelLayout& in, const AVChannelLayout& out, const std::vector<double>& routing)
    {
        SwrContext* raw = nullptr;
        if (swr_alloc_set_opts2(&raw, const_cast<AVChannelLayout*>(&out), AV_SAMPLE_FMT_FLTP, kSampleRate,
                                const_cast<AVChannelLayout*>(&in), AV_SAMPLE_FMT_FLTP, kSampleRate, 0, nullptr)
            < 0)
            return false;
        mixer.reset(raw);
        if ((!routing.empty() && swr_set_matrix(raw, routing.data(), in.nb_channels) < 0) || swr_init(raw) < 0) {
            mixer.reset();
            resampler.reset();
            return false;
        }
        return true;
    }

    void append(const AVFrame* input)
    {
        if (input->ch_layout.nb_channels <= 0 || !ensureResampler(input))
            return;
        // The frame's samples from `skip` on are converted.
        qint64 skip = 0;
        if (!positioned) {
            const auto first = placeFirst(input);
            if (!first || input->sample_rate <= 0) {
                // Landed where the sample cannot be told: read from the start instead.
                readFromTheStart();
                return;
            }
            // A rate other than ours starts converting at a sample that falls on one
            // of ours, as a conversion from the start passes it, so that what follows
            // lies at the same fraction of a sample.
            const qint64 step = input->sample_rate / std::gcd(input->sample_rate, kSampleRate);
            skip = (step - *first % step) % step;
            if (skip >= input->nb_samples)
                skip = 0;
            bufferStart = av_rescale(*first + skip, kSampleRate, input->sample_rate);
            positioned = true;
        }
        const int channels = delayed() ? int(inputs.size()) : outputChannels;
        const int capacity = swr_get_out_samples(resampler.get(), input->nb_samples);
        // Scratch kept from frame to frame: no allocation once the frames' size is known.
        std::vector<std::vector<float>>& planes = converted;
        planes.resize(size_t(channels));
        std::vector<uint8_t*>& pointers = convertedPlanes;
        pointers.clear();
        for (auto& p : planes) {
            if (p.size() < size_t(std::max(capacity, 0)))
                p.resize(size_t(std::max(capacity, 0)));
            pointers.push_back(reinterpret_cast<uint8_t*>(p.data()));
        }
        const int made = swr_convert(resampler.get(), pointers.data(), capacity, samplesFrom(input, skip).data(),
                                     input->nb_samples - int(skip));
        if (delayed()) {
            for (int c = 0; c < channels; ++c)
                inputs[size_t(c)].insert(inputs[size_t(c)].end(), planes[size_t(c)].begin(),
                                         planes[size_t(c)].begin() + std::max(made, 0));
            return;
        }
        if (made > 0) {
            left.append(planes[0].data(), size_t(made));
            right.append(planes[channels > 1 ? 1 : 0].data(), size_t(made));
        }
    }

    // The delayed path: `count` frames from `position`, each channel read `its
    // delay` earlier, mixed to the output channels and added to `out`.
    void mixDelayed(qint64 position, int count, float* out, const float* gain)
    {
        if (!mixer || inputs.empty())
            return;
        const size_t channels = inputs.size();
        gathered.resize(channels);
        mixed.resize(size_t(std::max(outputChannels, 1)));
        gatheredPlanes.resize(channels);
        for (size_t c = 0; c < channels; ++c) {
            std::vector<float>& g = gathered[c];
            g.assign(size_t(count), 0.0f);
            const qint64 delay = c < delays.size() ? delays[c] : 0;
            const std::deque<float>& source = inputs[c];
            for (int i = 0; i < count; ++i) {
                const qint64 at = position + i - delay - bufferStart;
                if (at >= 0 && at < qint64(source.size()))
                    g[size_t(i)] = source[size_t(at)];
            }
            gatheredPlanes[c] = reinterpret_cast<const uint8_t*>(g.data());
        }
        mixedPlanes.clear();
        for (auto& m : mixed) {
            m.assign(size_t(count), 0.0f);
            mixedPlanes.push_back(reinterpret_cast<uint8_t*>(m.data()));
        }
        const int made = swr_convert(mixer.get(), mixedPlanes.data(), count, gatheredPlanes.data(), count);
        const std::vector<float>& l = mixed[0];
        const std::vector<float>& r = mixed[mixed.size() > 1 ? 1 : 0];
        for (int i = 0; i < std::min(made, count); ++i) {
            out[2 * i] += gain[i] * l[size_t(i)];
            out[2 * i + 1] += gain[i] * r[size_t(i)];
        }
    }

    // Decodes one more frame into the buffer; false at the end of the track.
    bool decodeMore()
    {
        while (!ended) {
            const int received = avcodec_receive_frame(decoder.get(), frame.get());
            if (received == 0) {
                decodedAny = true;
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
    auto opened = openTrack(path);
    if (!opened)
        return std::unexpected(opened.error());
    auto state = std::make_unique<State>();
    state->path = path;
    state->stream = opened->stream;
    state->placer = std::make_unique<SoundFramePlacer>(path, state->stream);
    // The mix jumps about the file as the playhead does: a far jump should find its
    // place counted already.
    state->placer->countAhead();
    state->format = std::move(opened->format);
    state->decoder = std::move(opened->decoder);
    return std::unique_ptr<AudioSourceReader>(new AudioSourceReader(std::move(state)));
}

void AudioSourceReader::setChannelMatrix(std::function<std::vector<double>(int)> matrix)
{
    d->matrix = std::move(matrix);
    d->resampler.reset();
}

void AudioSourceReader::setChannelDelays(std::vector<int> frames)
{
    State& s = *d;
    for (int& f : frames)
        f = std::max(f, 0);
    s.maxDelay = frames.empty() ? 0 : *std::max_element(frames.begin(), frames.end());
    s.delays = std::move(frames);
    s.resampler.reset();
    s.mixer.reset();
    s.left.clear();
    s.right.clear();
    s.inputs.clear();
    s.positioned = false;
}

void AudioSourceReader::mixInto(qint64 position, int count, float* out, const float* gain)
{
    State& s = *d;
    // The earliest frame a delayed channel still needs.
    const qint64 first = std::max<qint64>(position - s.maxDelay, 0);
    if (s.positioned && (first < s.bufferStart || position > s.bufferEnd() + kFarAhead))
        s.seek(first);
    else if (!s.positioned && first > kFarAhead)
        s.seek(first);
    const qint64 end = position + count;
    while ((!s.positioned || s.bufferEnd() < end) && s.decodeMore()) {
        // Keep the buffer short: drop what lies before the request.
        if (s.positioned)
            s.dropBefore(first);
    }
    if (!s.positioned)
        return;
    if (s.delayed()) {
        s.mixDelayed(position, count, out, gain);
        return;
    }
    // The frames of the request that are buffered, read straight from the runs.
    const qint64 offset = position - s.bufferStart;
    const int from = int(std::clamp<qint64>(-offset, 0, count));
    const int to = int(std::clamp<qint64>(qint64(s.left.size()) - offset, from, count));
    const float* left = s.left.data();
    const float* right = s.right.data();
    for (int i = from; i < to; ++i) {
        out[2 * i] += gain[i] * left[offset + i];
        out[2 * i + 1] += gain[i] * right[offset + i];
    }
}

} // namespace oryn::media_detail
