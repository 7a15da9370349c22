#include "Platform/Media/AudioPcmReader.h"

#include "Platform/Media/MediaFileInfo.h"
#include "Platform/Media/detail/FfmpegInput.h"
#include "Platform/Media/detail/Mp4HeadInput.h"
#include "Platform/Media/detail/SoundFramePlacer.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>
#include <vector>

namespace oryn {

using namespace media_detail;

namespace {

struct SwrDeleter {
    void operator()(SwrContext* context) const { swr_free(&context); }
};
using SwrPtr = std::unique_ptr<SwrContext, SwrDeleter>;

// What the caller wants out of the converter.
struct OutputSpec {
    AVSampleFormat format = AV_SAMPLE_FMT_S16;
    int sampleRate = 0; // 0: the input's rate
    bool mono = false; // false: the input's layout
};

constexpr int kMaxChannels = 64;

template <class T>
void appendSpan(QList<T>& list, std::span<const T> chunk)
{
    const qsizetype old = list.size();
    list.resize(old + static_cast<qsizetype>(chunk.size()));
    std::copy(chunk.begin(), chunk.end(), list.begin() + old);
}
constexpr int kMaxSampleRate = 768000;
/// Seconds decoded before the start of a range read that seeks.
constexpr double kSeekPreroll = 0.5;

std::expected<std::unique_ptr<AudioPcmReader::State>, MediaError> openState(const QString& path,
                                                                            double headSeconds = 0);

} // namespace

struct AudioPcmReader::State {
    /// Where the demuxer reads a movie with its tables cut (openHead); outlives `format`.
    std::unique_ptr<Mp4HeadInput> head;
    double headSeconds = 0; ///< > 0: opened by openHead
    FormatContextPtr format;
    CodecContextPtr codec;
    AVStream* stream = nullptr;
    PacketPtr packet{av_packet_alloc()};
    FramePtr decoded{av_frame_alloc()};
    FramePtr converted{av_frame_alloc()};
    SwrPtr resampler;
    int configuredChannels = 0;
    bool used = false;
    /// The time of the first frame the last run decoded, in stream ticks.
    std::optional<qint64> firstFrameTicks;
    /// The run starts after a seek, so its first frame is placed by its time.
    bool sought = false;
    std::unique_ptr<SoundFramePlacer> placer;
    QString path;

    /// The first sample (native rate, from the track's start) of the run's first
    /// frame; none when its time does not tell it to the sample.
    std::optional<qint64> firstSample() const
    {
        if (!sought)
            return 0;
        if (!firstFrameTicks)
            return std::nullopt;
        return placer->firstSampleOf(*firstFrameTicks);
    }

    /// Runs as `run` does, handing each frame with its first sample (native rate).
    /// A seek that landed on a frame whose place cannot be told to the sample is
    /// given up: the track is read again from its start.
    std::expected<void, MediaError> runPlaced(const OutputSpec& output,
                                              const std::function<bool(qint64 first, const AVFrame*)>& emit)
    {
        std::optional<qint64> position;
        bool unplaced = false;
        const auto placed = [&](const AVFrame* frame) {
            if (!position) {
                position = firstSample();
                if (!position) {
                    unplaced = true;
                    return false;
                }
                // The converter's output runs at its own rate from the same start.
                position = av_rescale(*position, frame->sample_rate, codec->sample_rate);
            }
            const qint64 first = *position;
            *position += frame->nb_samples;
            return emit(first, frame);
        };
        auto done = run(output, placed);
        if (!unplaced)
            return done;
        // From the start of a fresh opening, as a read from the start reads: this
        // decoder has already trimmed the encoder's delay (Opus's pre-skip) from the
        // first frame it gave and would not trim it again, and a demuxer's seek to the
        // start need not land on the first packet.
        auto fresh = openState(path, headSeconds);
        if (!fresh)
            return std::unexpected(fresh.error());
        format.reset(); // before the input it reads from (`head`) is replaced
        *this = std::move(**fresh);
        position.reset();
        return run(output, placed);
    }

    /// Whether the decoder's frame is in the format, rate and layout asked for.
    static bool isWanted(const AVFrame* input, const OutputSpec& output)
    {
        const int channels = input->ch_layout.nb_channels;
        return input->format == output.format && !output.mono && channels > 0 && channels <= kMaxChannels
            && input->sample_rate > 0 && input->sample_rate <= kMaxSampleRate
            && (output.sampleRate <= 0 || output.sampleRate == input->sample_rate);
    }

    bool configure(const AVFrame* input, const OutputSpec& output)
    {
        const int channels = input->ch_layout.nb_channels;
        if (channels <= 0 || channels > kMaxChannels || input->sample_rate <= 0 || input->sample_rate > kMaxSampleRate)
            return false;
        // Streams that only give a channel count get the usual layout for it.
        AVChannelLayout inputLayout{};
        if (input->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
            av_channel_layout_default(&inputLayout, channels);
        else if (av_channel_layout_copy(&inputLayout, &input->ch_layout) < 0)
            return false;
        av_frame_unref(converted.get());
        converted->format = output.format;
        converted->sample_rate = output.sampleRate > 0 ? output.sampleRate : input->sample_rate;
        if (output.mono)
            av_channel_layout_default(&converted->ch_layout, 1);
        else
            av_channel_layout_copy(&converted->ch_layout, &inputLayout);

        SwrContext* raw = nullptr;
        const int allocated =
            swr_alloc_set_opts2(&raw, &converted->ch_layout, output.format, converted->sample_rate, &inputLayout,
                                static_cast<AVSampleFormat>(input->format), input->sample_rate, 0, nullptr);
        av_channel_layout_uninit(&inputLayout);
        if (allocated < 0)
            return false;
        SwrPtr context(raw);
        if (output.mono) {
            // The mean of all channels, whatever the layout says about them.
            std::vector<double> matrix(static_cast<size_t>(channels), 1.0 / channels);
            if (swr_set_matrix(context.get(), matrix.data(), channels) < 0)
                return false;
        }
        if (swr_init(context.get()) < 0)
            return false;
        resampler = std::move(context);
        configuredChannels = channels;
        return true;
    }

    // Hands every converted frame to `emit`. Stops early when emit returns false.
    std::expected<void, MediaError> run(const OutputSpec& output, const std::function<bool(const AVFrame*)>& emit)
    {
        used = true;
        firstFrameTicks.reset();
        bool demuxEnded = false;
        bool any = false;
        while (true) {
            int received = avcodec_receive_frame(codec.get(), decoded.get());
            if (received == AVERROR(EAGAIN)) {
                if (demuxEnded)
                    break;
                if (av_read_frame(format.get(), packet.get()) < 0) {
                    demuxEnded = true;
                    avcodec_send_packet(codec.get(), nullptr);
                    continue;
                }
                if (packet->stream_index == stream->index)
                    avcodec_send_packet(codec.get(), packet.get());
                av_packet_unref(packet.get());
                continue;
            }
            if (received == AVERROR_EOF)
                break;
            // A damaged frame amid good ones is left out, as the decoder leaves it
            // (whatever its threads); a track that decodes nothing fails.
            if (received == AVERROR_INVALIDDATA && any)
                continue;
            if (received < 0)
                return std::unexpected(MediaError::decodeFailed);

            if (!any && decoded->best_effort_timestamp != AV_NOPTS_VALUE)
                firstFrameTicks = decoded->best_effort_timestamp;
            if (decoded->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC) {
                // The converter checks frames against its layout; name the usual one.
                const int count = decoded->ch_layout.nb_channels;
                av_channel_layout_uninit(&decoded->ch_layout);
                av_channel_layout_default(&decoded->ch_layout, count);
            }
            if (resampler && decoded->ch_layout.nb_channels != configuredChannels)
                resampler.reset(); // the layout changed mid-stream
            if (!resampler && isWanted(decoded.get(), output)) {
                // Already as asked: the converter would only copy it.
                any = true;
                if (decoded->nb_samples > 0 && !emit(decoded.get()))
                    return {};
                continue;
            }
            if (!resampler && !configure(decoded.get(), output))
                return std::unexpected(MediaError::unsupportedCodec);
            if (!convertFrame(decoded.get(), output))
                return std::unexpected(MediaError::decodeFailed);
            any = true;
            if (converted->nb_samples > 0 && !emit(converted.get()))
                return {};
        }
        // Whatever the resampler still holds.
        if (resampler && convertFrame(nullptr, output) && converted->nb_samples > 0)
            emit(converted.get());
        if (!any)
            return std::unexpected(MediaError::decodeFailed);
        return {};
    }

    bool convertFrame(const AVFrame* input, const OutputSpec& output)
    {
        // Reuse the output parameters chosen at configuration.
        AVChannelLayout layout{};
        av_channel_layout_copy(&layout, &converted->ch_layout);
        const int rate = converted->sample_rate;
        av_frame_unref(converted.get());
        converted->format = output.format;
        converted->sample_rate = rate;
        converted->ch_layout = layout;
        return swr_convert_frame(resampler.get(), converted.get(), input) >= 0;
    }
};

AudioPcmReader::AudioPcmReader(std::unique_ptr<State> state)
    : d(std::move(state))
{
}

AudioPcmReader::~AudioPcmReader() = default;

namespace {

std::expected<std::unique_ptr<AudioPcmReader::State>, MediaError> openState(const QString& path, double headSeconds)
{
    auto state = std::make_unique<AudioPcmReader::State>();
    state->headSeconds = headSeconds;
    std::expected<FormatContextPtr, MediaError> format = std::unexpected(MediaError::cannotOpen);
    if (headSeconds > 0)
        state->head = Mp4HeadInput::open(path, headSeconds);
    if (state->head)
        format = state->head->openFormat(ProbedStreams::soundOnly);
    if (!format) {
        state->head.reset();
        format = openLocalInput(path, ProbedStreams::soundOnly);
    }
    if (!format)
        return std::unexpected(format.error());
    const int index = firstAudioTrack(format->get());
    if (index < 0)
        return std::unexpected(MediaError::noAudioTrack);
    state->path = path;
    state->stream = (*format)->streams[index];
    for (unsigned i = 0; i < (*format)->nb_streams; ++i)
        if (static_cast<int>(i) != index)
            (*format)->streams[i]->discard = AVDISCARD_ALL;
    const AVCodecParameters* parameters = state->stream->codecpar;
    if (parameters->ch_layout.nb_channels > kMaxChannels || parameters->sample_rate > kMaxSampleRate)
        return std::unexpected(MediaError::unsupportedCodec);
    // One thread, no frame threads: a packet holding several frames (a FLAC parser's,
    // around a damaged frame) is decoded whole, the same on every machine.
    auto codec = openDecoder(state->stream, false, 1);
    if (!codec)
        return std::unexpected(codec.error());
    state->codec = std::move(*codec);
    state->placer = std::make_unique<SoundFramePlacer>(path, state->stream);
    state->format = std::move(*format);
    if (!state->packet || !state->decoded || !state->converted)
        return std::unexpected(MediaError::decodeFailed);
    return state;
}

} // namespace

std::expected<std::unique_ptr<AudioPcmReader>, MediaError> AudioPcmReader::open(const QString& path)
{
    auto state = openState(path);
    if (!state)
        return std::unexpected(state.error());
    return std::unique_ptr<AudioPcmReader>(new AudioPcmReader(std::move(*state)));
}

std::expected<std::unique_ptr<AudioPcmReader>, MediaError> AudioPcmReader::openHead(const QString& path, double seconds)
{
    auto state = openState(path, std::isfinite(seconds) ? std::max(seconds, 0.0) : 0.0);
    if (!state)
        return std::unexpected(state.error());
    return std::unique_ptr<AudioPcmReader>(new AudioPcmReader(std::move(*state)));
}

std::expected<void, MediaError> AudioPcmReader::restart()
{
    // Every read but the first starts from a freshly opened file: a seek back to the
    // start would not trim the encoder delay again (Opus pre-skip, AAC priming), so
    // a second read would hold more samples than the first.
    if (!d->used)
        return {};
    auto fresh = openState(d->path, d->headSeconds);
    if (!fresh)
        return std::unexpected(fresh.error());
    d = std::move(*fresh);
    return {};
}

int AudioPcmReader::sampleRate() const
{
    return d->codec->sample_rate;
}
int AudioPcmReader::channelCount() const
{
    return d->codec->ch_layout.nb_channels;
}

std::optional<qint64> AudioPcmReader::estimatedSampleCount() const
{
    const AVStream* stream = d->stream;
    const int rate = sampleRate();
    const int channels = channelCount();
    if (rate <= 0 || channels <= 0)
        return std::nullopt;
    qint64 frames = AV_NOPTS_VALUE;
    if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0)
        frames = av_rescale_q(stream->duration, stream->time_base, AVRational{1, rate});
    else if (d->format->duration != AV_NOPTS_VALUE && d->format->duration > 0)
        frames = av_rescale_q(d->format->duration, AVRational{1, AV_TIME_BASE}, AVRational{1, rate});
    // Container lengths can lie (a length guessed from the bit rate of a VBR MP3, a
    // header claiming more than the tracks hold, a file cut short): the checked
    // length of the file bounds the estimate.
    const bool guessed = d->format->duration_estimation_method == AVFMT_DURATION_FROM_BITRATE;
    if (const auto info = loadMediaFileInfo(d->path); info && info->duration) {
        const qint64 checked = av_rescale(info->duration->value, rate, info->duration->timescale);
        if (checked > 0 && (frames == AV_NOPTS_VALUE || guessed || checked < frames))
            frames = checked;
    }
    if (frames == AV_NOPTS_VALUE || frames <= 0 || frames > std::numeric_limits<qint64>::max() / kMaxChannels)
        return std::nullopt;
    return frames * channels;
}

std::expected<void, MediaError> AudioPcmReader::readInterleavedS16(const S16Sink& sink)
{
    if (auto restarted = restart(); !restarted)
        return restarted;
    return d->run({AV_SAMPLE_FMT_S16, 0, false}, [&](const AVFrame* frame) {
        const auto count = static_cast<size_t>(frame->nb_samples) * static_cast<size_t>(frame->ch_layout.nb_channels);
        return sink(std::span<const qint16>(reinterpret_cast<const qint16*>(frame->data[0]), count));
    });
}

std::expected<void, MediaError> AudioPcmReader::readPlanarFloat(const PlanarSink& sink)
{
    if (auto restarted = restart(); !restarted)
        return restarted;
    QList<std::span<const float>> channels;
    return d->run({AV_SAMPLE_FMT_FLTP, 0, false}, [&](const AVFrame* frame) {
        channels.clear();
        for (int c = 0; c < frame->ch_layout.nb_channels; ++c)
            channels.append(std::span<const float>(reinterpret_cast<const float*>(frame->extended_data[c]),
                                                   static_cast<size_t>(frame->nb_samples)));
        return sink(channels);
    });
}

std::expected<void, MediaError> AudioPcmReader::readPlanarFloatFrom(double startSeconds, const PlanarAtSink& sink)
{
    if (!std::isfinite(startSeconds))
        return std::unexpected(MediaError::decodeFailed);
    if (auto restarted = restart(); !restarted)
        return restarted;
    if (!seekBefore(std::max(startSeconds, 0.0)))
        return std::unexpected(MediaError::decodeFailed);
    QList<std::span<const float>> channels;
    return d->runPlaced({AV_SAMPLE_FMT_FLTP, 0, false}, [&](qint64 first, const AVFrame* frame) {
        channels.clear();
        for (int c = 0; c < frame->ch_layout.nb_channels; ++c)
            channels.append(std::span<const float>(reinterpret_cast<const float*>(frame->extended_data[c]),
                                                   static_cast<size_t>(frame->nb_samples)));
        return sink(first, channels);
    });
}

bool AudioPcmReader::seeksExactly() const
{
    static constexpr std::string_view indexed[] = {"mov", "matroska", "wav", "w64", "aiff", "caf", "flac"};
    const std::string_view names = d->format->iformat ? d->format->iformat->name : "";
    // The demuxer's name lists the formats it reads, comma-separated ("mov,mp4,m4a,…").
    const std::string_view first = names.substr(0, names.find(','));
    return std::find(std::begin(indexed), std::end(indexed), first) != std::end(indexed);
}

bool AudioPcmReader::seekBefore(double startSeconds)
{
    const qint64 origin = d->stream->start_time != AV_NOPTS_VALUE ? d->stream->start_time : 0;
    // Half a second early: a decoder needs a few frames after a seek before its
    // output is right (AAC's overlapping transforms); the caller cuts those.
    const double preroll = std::max(startSeconds - kSeekPreroll, 0.0);
    qint64 target = origin + qint64(preroll / av_q2d(d->stream->time_base));
    if (!SoundFramePlacer::ticksAreSamples(d->stream)) {
        // Ticks coarser than samples: seek to a packet whose first sample is known,
        // or, when none is, read from the start.
        const auto landing = d->placer->packetAtOrBefore(qint64(preroll * sampleRate()));
        if (!landing) {
            d->sought = false;
            return true;
        }
        target = landing->first;
    }
    d->sought = true;
    // Each read opens the file afresh, so its decoder has decoded nothing yet.
    SoundFramePlacer::primeBeforeSeek(d->format.get(), d->codec.get(), d->stream->index);
    // The key frame at or before the start.
    const bool sought =
        avformat_seek_file(d->format.get(), d->stream->index, std::numeric_limits<qint64>::min(), target, target, 0)
            >= 0
        || av_seek_frame(d->format.get(), d->stream->index, target, AVSEEK_FLAG_BACKWARD) >= 0;
    avcodec_flush_buffers(d->codec.get());
    return sought;
}

std::expected<void, MediaError> AudioPcmReader::readMonoFloat(int sampleRate, const MonoSink& sink)
{
    if (sampleRate <= 0 || sampleRate > kMaxSampleRate)
        return std::unexpected(MediaError::unsupportedCodec);
    if (auto restarted = restart(); !restarted)
        return restarted;
    return d->run({AV_SAMPLE_FMT_FLT, sampleRate, true}, [&](const AVFrame* frame) {
        return sink(std::span<const float>(reinterpret_cast<const float*>(frame->data[0]),
                                           static_cast<size_t>(frame->nb_samples)));
    });
}

std::expected<void, MediaError> AudioPcmReader::readMonoS16Range(int sampleRate, double startSeconds,
                                                                 double durationSeconds, const S16Sink& sink)
{
    return readRange(AV_SAMPLE_FMT_S16, true, sampleRate, startSeconds, durationSeconds,
                     [&](const unsigned char* data, qint64 frames) {
                         return sink(std::span<const qint16>(reinterpret_cast<const qint16*>(data), size_t(frames)));
                     });
}

std::expected<void, MediaError> AudioPcmReader::readS32Range(int sampleRate, double startSeconds,
                                                             double durationSeconds, const S32Sink& sink)
{
    const auto channels = size_t(std::max(channelCount(), 1));
    return readRange(AV_SAMPLE_FMT_S32, false, sampleRate, startSeconds, durationSeconds,
                     [&](const unsigned char* data, qint64 frames) {
                         return sink(
                             std::span<const qint32>(reinterpret_cast<const qint32*>(data), size_t(frames) * channels));
                     });
}

std::expected<void, MediaError> AudioPcmReader::readRange(int format, bool mono, int sampleRate, double startSeconds,
                                                          double durationSeconds, const RangeSink& sink)
{
    if (sampleRate <= 0 || sampleRate > kMaxSampleRate)
        return std::unexpected(MediaError::unsupportedCodec);
    if (!std::isfinite(startSeconds) || !std::isfinite(durationSeconds) || durationSeconds <= 0)
        return {};
    startSeconds = std::max(startSeconds, 0.0);
    if (auto restarted = restart(); !restarted)
        return restarted;
    if (startSeconds > 0)
        seekBefore(startSeconds);
    const auto sampleFormat = static_cast<AVSampleFormat>(format);
    const qint64 first = qint64(std::llround(startSeconds * sampleRate));
    const qint64 end = first + qint64(std::llround(durationSeconds * sampleRate));
    return d->runPlaced({sampleFormat, sampleRate, mono}, [&](qint64 from, const AVFrame* frame) {
        const qint64 count = frame->nb_samples;
        const qint64 lo = std::clamp(first - from, qint64(0), count);
        const qint64 hi = std::clamp(end - from, qint64(0), count);
        if (hi > lo) {
            const qint64 frameBytes = qint64(av_get_bytes_per_sample(sampleFormat)) * frame->ch_layout.nb_channels;
            if (!sink(frame->data[0] + lo * frameBytes, hi - lo))
                return false;
        }
        return from + count < end;
    });
}

std::expected<QList<qint16>, MediaError> readInterleavedS16(const QString& path)
{
    auto reader = AudioPcmReader::open(path);
    if (!reader)
        return std::unexpected(reader.error());
    QList<qint16> samples;
    auto done = (*reader)->readInterleavedS16([&](std::span<const qint16> chunk) {
        appendSpan(samples, chunk);
        return true;
    });
    if (!done)
        return std::unexpected(done.error());
    return samples;
}

std::expected<PlanarAudio, MediaError> readPlanarFloat(const QString& path)
{
    auto reader = AudioPcmReader::open(path);
    if (!reader)
        return std::unexpected(reader.error());
    PlanarAudio audio;
    audio.sampleRate = (*reader)->sampleRate();
    auto done = (*reader)->readPlanarFloat([&](const QList<std::span<const float>>& chunk) {
        if (audio.channels.size() < chunk.size())
            audio.channels.resize(chunk.size());
        for (qsizetype c = 0; c < chunk.size(); ++c)
            appendSpan(audio.channels[c], chunk[c]);
        return true;
    });
    if (!done)
        return std::unexpected(done.error());
    return audio;
}

std::expected<QList<float>, MediaError> readMonoFloat(const QString& path, int sampleRate)
{
    auto reader = AudioPcmReader::open(path);
    if (!reader)
        return std::unexpected(reader.error());
    QList<float> samples;
    auto done = (*reader)->readMonoFloat(sampleRate, [&](std::span<const float> chunk) {
        appendSpan(samples, chunk);
        return true;
    });
    if (!done)
        return std::unexpected(done.error());
    return samples;
}

} // namespace oryn
