/*
 * Turns interleaved float blocks of any length into an encoded audio file through libavcodec and
 * libavformat. `open` builds the muxer, the encoder and one reusable frame; `write` gathers
 * samples in `pending` and passes whole codec frames to `State::encode`, which converts, stamps
 * and sends them, then drains the finished packets into the muxer. `finish` must come last: it
 * sends the remainder, empties the encoder and writes the trailer. The destructor only frees, so a
 * file dropped before `finish` has no trailer.
 */
#include "Platform/Media/AudioStreamEncoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/error.h>
}

#include "Platform/Media/detail/FfmpegInput.h"

#include <QFile>

#include <algorithm>
#include <cmath>
#include <vector>

namespace oryn {

namespace {

QString avText(int code)
{
    char buf[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, buf, sizeof buf);
    return QString::fromUtf8(buf);
}

// A zero `bitRate` leaves the encoder's own setting alone, and a zero `bits` marks a float format,
// which `encode` neither scales nor shifts.
struct FormatLayout {
    const char* muxer;
    AVCodecID codec;
    AVSampleFormat sampleFormat;
    qint64 bitRate;
    int bits; ///< of an integer format
};

// The 24-bit formats ask for 32-bit samples because FFmpeg has no packed 24-bit sample format;
// `encode` puts the 24 bits at the top of each word.
FormatLayout sampleLayoutOf(AudioStreamEncoder::Format format)
{
    using F = AudioStreamEncoder::Format;
    switch (format) {
    case F::wav24: return {"wav", AV_CODEC_ID_PCM_S24LE, AV_SAMPLE_FMT_S32, 0, 24};
    case F::wav32f: return {"wav", AV_CODEC_ID_PCM_F32LE, AV_SAMPLE_FMT_FLT, 0, 0};
    case F::aiff24: return {"aiff", AV_CODEC_ID_PCM_S24BE, AV_SAMPLE_FMT_S32, 0, 24};
    case F::aac256: return {"ipod", AV_CODEC_ID_AAC, AV_SAMPLE_FMT_FLTP, 256000, 0};
    case F::mp3320: return {"mp3", AV_CODEC_ID_MP3, AV_SAMPLE_FMT_FLTP, 320000, 0};
    case F::flac: return {"flac", AV_CODEC_ID_FLAC, AV_SAMPLE_FMT_S32, 0, 24};
    case F::aac128: return {"ipod", AV_CODEC_ID_AAC, AV_SAMPLE_FMT_FLTP, 128000, 0};
    case F::aac192: return {"ipod", AV_CODEC_ID_AAC, AV_SAMPLE_FMT_FLTP, 192000, 0};
    }
    return {"wav", AV_CODEC_ID_PCM_S24LE, AV_SAMPLE_FMT_S32, 0, 24};
}

} // namespace

// Owns every FFmpeg object, so an early return anywhere in `open` releases what was built up to
// then.
struct AudioStreamEncoder::State {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVStream* stream = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    FormatLayout sampleLayout{};
    int channels = 2;
    int frameSize = 4096;
    std::vector<float> pending; ///< interleaved frames not yet a whole codec frame
    // Start of the next frame, counted in samples per channel because the codec's time base is
    // 1/sampleRate: at 48000 Hz, 48000 is one second.
    qint64 pts = 0;
    bool finished = false;

    ~State()
    {
        av_packet_free(&packet);
        av_frame_free(&frame);
        avcodec_free_context(&codec);
        media_detail::freeOutputFormat(format);
    }

    // libavformat buffers its output, so a failed disk write may surface only in `pb->error`,
    // after the call that caused it has returned success.
    std::expected<void, QString> checkIo() const
    {
        if (format->pb && format->pb->error < 0)
            return std::unexpected(QStringLiteral("Writing the audio file failed: %1").arg(avText(format->pb->error)));
        return {};
    }

    // Takes every packet the encoder has ready. EAGAIN (it wants more input) and EOF (it has been
    // flushed) are both normal ends.
    std::expected<void, QString> drain()
    {
        for (;;) {
            const int r = avcodec_receive_packet(codec, packet);
            if (r == AVERROR(EAGAIN) || r == AVERROR_EOF)
                return checkIo();
            if (r < 0)
                return std::unexpected(QStringLiteral("Encoding the sound failed: %1").arg(avText(r)));
            // `avformat_write_header` may replace the stream's time base, so it is read here for
            // each packet rather than assumed equal to the codec's.
            av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
            packet->stream_index = stream->index;
            // This call takes over the packet's data and leaves the packet blank, so the loop can
            // reuse it without an unref.
            if (int w = av_interleaved_write_frame(format, packet); w < 0)
                return std::unexpected(QStringLiteral("Writing the audio file failed: %1").arg(avText(w)));
        }
    }

    // `frames` must not exceed `frameSize`, the size the frame's buffers were allocated for in
    // `open`.
    std::expected<void, QString> encode(const float* interleaved, int frames)
    {
        frame->nb_samples = frames;
        // The encoder may still hold a reference to the previous samples; this gives the frame
        // fresh buffers in that case instead of overwriting them.
        if (int r = av_frame_make_writable(frame); r < 0)
            return std::unexpected(avText(r));
        // For 24 bits the scale is 8388607 and the shift 8: 1.0 becomes 8388607, stored as
        // 2147483392, and -1.0 becomes -8388607, so both signs scale alike.
        const float integerScale = sampleLayout.bits ? float((1 << (sampleLayout.bits - 1)) - 1) : 1.0f;
        const int shift = sampleLayout.bits ? 32 - sampleLayout.bits : 0;
        for (int i = 0; i < frames; ++i) {
            for (int c = 0; c < channels; ++c) {
                float v = interleaved[i * channels + c];
                // Must come before the clamp, which would let a NaN through to `lround`. An
                // infinity also becomes silence, not full scale.
                if (!std::isfinite(v))
                    v = 0.0f;
                switch (sampleLayout.sampleFormat) {
                case AV_SAMPLE_FMT_FLT: reinterpret_cast<float*>(frame->data[0])[i * channels + c] = v; break;
                // Planar formats keep one buffer per channel, indexed by frame alone; the other
                // cases interleave everything in `data[0]`.
                case AV_SAMPLE_FMT_FLTP: reinterpret_cast<float*>(frame->extended_data[c])[i] = v; break;
                default: {
                    const auto q = qint32(std::lround(std::clamp(v, -1.0f, 1.0f) * integerScale));
                    reinterpret_cast<qint32*>(frame->data[0])[i * channels + c] = qint32(quint32(q) << shift);
                    break;
                }
                }
            }
        }
        frame->pts = pts;
        pts += frames;
        if (int r = avcodec_send_frame(codec, frame); r < 0)
            return std::unexpected(QStringLiteral("Encoding the sound failed: %1").arg(avText(r)));
        return drain();
    }
};

AudioStreamEncoder::AudioStreamEncoder(std::unique_ptr<State> state)
    : d(std::move(state))
{
}

AudioStreamEncoder::~AudioStreamEncoder() = default;

QString AudioStreamEncoder::extension(Format format)
{
    switch (format) {
    case Format::wav24:
    case Format::wav32f: return QStringLiteral("wav");
    case Format::aiff24: return QStringLiteral("aiff");
    case Format::aac256:
    case Format::aac128:
    case Format::aac192: return QStringLiteral("m4a");
    case Format::mp3320: return QStringLiteral("mp3");
    case Format::flac: return QStringLiteral("flac");
    }
    return QStringLiteral("wav");
}

// Settings are checked and the encoder opened before `avio_open`, so a refused format leaves an
// existing file at `path` untouched. The stream's parameters are copied only after
// `avcodec_open2`, which fills in the codec data the header needs.
std::expected<std::unique_ptr<AudioStreamEncoder>, QString> AudioStreamEncoder::open(const QString& path, Format format,
                                                                                     int sampleRate, int channels)
{
    if (channels != 1 && channels != 2 && channels != 6)
        return std::unexpected(QStringLiteral("Only mono, stereo and 5.1 can be written."));
    if (sampleRate < 8000 || sampleRate > 192000)
        return std::unexpected(QStringLiteral("The sample rate %1 Hz cannot be written.").arg(sampleRate));
    if (format == Format::mp3320 && channels > 2)
        return std::unexpected(QStringLiteral("MP3 holds at most two channels; choose stereo or mono."));
    auto s = std::make_unique<State>();
    s->sampleLayout = sampleLayoutOf(format);
    s->channels = channels;
    const QByteArray file = QFile::encodeName(path);
    if (int r = avformat_alloc_output_context2(&s->format, nullptr, s->sampleLayout.muxer, file.constData()); r < 0)
        return std::unexpected(avText(r));
    // Chosen by name because a lookup by codec id could return a different MP3 encoder.
    const AVCodec* encoder = format == Format::mp3320 ? avcodec_find_encoder_by_name("libmp3lame")
                                                      : avcodec_find_encoder(s->sampleLayout.codec);
    if (!encoder)
        return std::unexpected(QStringLiteral("No encoder for this format is available."));
    s->codec = avcodec_alloc_context3(encoder);
    s->codec->sample_fmt = s->sampleLayout.sampleFormat;
    s->codec->sample_rate = sampleRate;
    s->codec->time_base = AVRational{1, sampleRate};
    // This layout puts the surrounds at the sides (FL FR C LFE SL SR); the library's default for
    // six channels need not.
    if (channels == 6)
        s->codec->ch_layout = AV_CHANNEL_LAYOUT_5POINT1;
    else
        av_channel_layout_default(&s->codec->ch_layout, channels);
    if (s->sampleLayout.bitRate)
        s->codec->bit_rate = s->sampleLayout.bitRate;
    // Tells the encoder that only the top 24 bits of each 32-bit sample carry sound.
    if (s->sampleLayout.bits)
        s->codec->bits_per_raw_sample = s->sampleLayout.bits;
    // Such containers keep the codec's setup data in their own header, not in the packets. The
    // flag has an effect only if set before `avcodec_open2`.
    if (s->format->oformat->flags & AVFMT_GLOBALHEADER)
        s->codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (int r = avcodec_open2(s->codec, encoder, nullptr); r < 0)
        return std::unexpected(QStringLiteral("The encoder refused the settings: %1").arg(avText(r)));
    s->stream = avformat_new_stream(s->format, nullptr);
    if (!s->stream)
        return std::unexpected(QStringLiteral("Could not add the sound to the file."));
    s->stream->time_base = s->codec->time_base;
    if (int r = avcodec_parameters_from_context(s->stream->codecpar, s->codec); r < 0)
        return std::unexpected(avText(r));
    if (int r = avio_open(&s->format->pb, file.constData(), AVIO_FLAG_WRITE); r < 0)
        return std::unexpected(QStringLiteral("Could not create “%1”: %2").arg(path, avText(r)));
    if (int r = avformat_write_header(s->format, nullptr); r < 0)
        return std::unexpected(QStringLiteral("Writing the audio file failed: %1").arg(avText(r)));
    // PCM encoders report 0 because they take any length; 4096 is then just a convenient block.
    // AAC reports its fixed frame, normally 1024.
    s->frameSize = s->codec->frame_size > 0 ? s->codec->frame_size : 4096;
    s->frame = av_frame_alloc();
    s->packet = av_packet_alloc();
    s->frame->format = s->codec->sample_fmt;
    s->frame->sample_rate = sampleRate;
    av_channel_layout_copy(&s->frame->ch_layout, &s->codec->ch_layout);
    // `av_frame_get_buffer` sizes its allocation from the format, layout and sample count, so all
    // three are set first.
    s->frame->nb_samples = s->frameSize;
    if (int r = av_frame_get_buffer(s->frame, 0); r < 0)
        return std::unexpected(avText(r));
    return std::unique_ptr<AudioStreamEncoder>(new AudioStreamEncoder(std::move(s)));
}

// With stereo frames of 1024, 500 frames pending and 2000 more written, two whole frames are
// encoded and 452 stay pending.
std::expected<void, QString> AudioStreamEncoder::write(const float* interleaved, int frames)
{
    State& s = *d;
    if (s.finished)
        return std::unexpected(QStringLiteral("The file is already finished."));
    s.pending.insert(s.pending.end(), interleaved, interleaved + qsizetype(frames) * s.channels);
    const qsizetype whole = qsizetype(s.frameSize) * s.channels;
    qsizetype used = 0;
    while (qsizetype(s.pending.size()) - used >= whole) {
        if (auto r = s.encode(s.pending.data() + used, s.frameSize); !r)
            return r;
        used += whole;
    }
    // Erased once after the loop, so the remaining samples move to the front a single time however
    // many frames were encoded.
    s.pending.erase(s.pending.begin(), s.pending.begin() + used);
    return {};
}

std::expected<void, QString> AudioStreamEncoder::finish()
{
    State& s = *d;
    if (s.finished)
        return {};
    // Set before any work, so `write` refuses samples from here on and a repeated call does not
    // write a second trailer.
    s.finished = true;
    if (!s.pending.empty()) {
        const int frames = int(s.pending.size() / size_t(s.channels));
        // A codec with fixed frames takes a short last frame only when it says so;
        // otherwise the tail is padded with silence to a whole frame.
        const bool variable = (s.codec->codec->capabilities & AV_CODEC_CAP_VARIABLE_FRAME_SIZE)
            || s.codec->frame_size == 0 || (s.codec->codec->capabilities & AV_CODEC_CAP_SMALL_LAST_FRAME);
        if (!variable)
            s.pending.resize(size_t(s.frameSize) * size_t(s.channels), 0.0f);
        if (auto r = s.encode(s.pending.data(), variable ? frames : s.frameSize); !r)
            return r;
        s.pending.clear();
    }
    // A null frame starts the flush: the encoder gives up the packets it was holding back, and
    // `drain` runs until EOF.
    avcodec_send_frame(s.codec, nullptr);
    if (auto r = s.drain(); !r)
        return r;
    // Needs every packet written first, since it completes the container, for example the lengths
    // in a WAV header.
    if (int r = av_write_trailer(s.format); r < 0)
        return std::unexpected(QStringLiteral("Writing the audio file failed: %1").arg(avText(r)));
    // `avio_flush` returns nothing, so a disk that fills up on the last buffered bytes is noticed
    // only by the `checkIo` after it.
    avio_flush(s.format->pb);
    if (auto r = s.checkIo(); !r)
        return r;
    if (int r = avio_closep(&s.format->pb); r < 0)
        return std::unexpected(QStringLiteral("Writing the audio file failed: %1").arg(avText(r)));
    return {};
}

} // namespace oryn
