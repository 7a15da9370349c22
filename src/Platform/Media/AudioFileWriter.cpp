#include "Platform/Media/AudioFileWriter.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/error.h>
}

#include "Platform/Foundation/CountText.h"
#include "Platform/Media/detail/FfmpegInput.h"

#include <QFile>

#include <algorithm>
#include <cmath>
#include <memory>

namespace oryn {

namespace {

qint16 toS16(float v)
{
    if (!std::isfinite(v))
        return 0;
    const float c = std::clamp(v, -1.0f, 1.0f);
    return static_cast<qint16>(std::lround(c * 32767.0f));
}

void putLE(QByteArray& b, quint32 v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        b.append(char((v >> (8 * i)) & 0xff));
}

void putBE(QByteArray& b, quint32 v, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i)
        b.append(char((v >> (8 * i)) & 0xff));
}

/// IEEE 754 80-bit extended value of a positive whole sample rate, as AIFF stores it.
QByteArray extended80(quint32 rate)
{
    QByteArray out;
    int exponent = 16383 + 63;
    quint64 mantissa = rate;
    if (rate == 0) {
        out.fill('\0', 10);
        return out;
    }
    while (!(mantissa & (quint64(1) << 63))) {
        mantissa <<= 1;
        --exponent;
    }
    putBE(out, quint32(exponent), 2);
    putBE(out, quint32(mantissa >> 32), 4);
    putBE(out, quint32(mantissa & 0xffffffffu), 4);
    return out;
}

QByteArray pcmBytes(const InterleavedAudio& a, bool bigEndian)
{
    QByteArray data;
    data.reserve(a.samples.size() * 2);
    for (float v : a.samples) {
        const auto s = quint16(toS16(v));
        if (bigEndian)
            putBE(data, s, 2);
        else
            putLE(data, s, 2);
    }
    return data;
}

QByteArray wavFile(const InterleavedAudio& a)
{
    const QByteArray data = pcmBytes(a, false);
    QByteArray b;
    b.append("RIFF");
    putLE(b, quint32(36 + data.size()), 4);
    b.append("WAVEfmt ");
    putLE(b, 16, 4);
    putLE(b, 1, 2); // PCM
    putLE(b, quint32(a.channels), 2);
    putLE(b, quint32(a.sampleRate), 4);
    putLE(b, quint32(a.sampleRate * a.channels * 2), 4);
    putLE(b, quint32(a.channels * 2), 2);
    putLE(b, 16, 2);
    b.append("data");
    putLE(b, quint32(data.size()), 4);
    b.append(data);
    return b;
}

QByteArray aiffFile(const InterleavedAudio& a)
{
    const QByteArray data = pcmBytes(a, true);
    QByteArray b;
    b.append("FORM");
    putBE(b, quint32(4 + 26 + 16 + data.size()), 4);
    b.append("AIFFCOMM");
    putBE(b, 18, 4);
    putBE(b, quint32(a.channels), 2);
    putBE(b, quint32(a.frameCount()), 4);
    putBE(b, 16, 2);
    b.append(extended80(quint32(a.sampleRate)));
    b.append("SSND");
    putBE(b, quint32(8 + data.size()), 4);
    putBE(b, 0, 4); // offset
    putBE(b, 0, 4); // block size
    b.append(data);
    return b;
}

QString avText(int code)
{
    char buf[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, buf, sizeof buf);
    return QString::fromUtf8(buf);
}

struct AacState {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    ~AacState()
    {
        av_packet_free(&packet);
        av_frame_free(&frame);
        avcodec_free_context(&codec);
        media_detail::freeOutputFormat(format);
    }
};

std::expected<void, QString> drain(AacState& s, AVStream* stream)
{
    for (;;) {
        const int r = avcodec_receive_packet(s.codec, s.packet);
        if (r == AVERROR(EAGAIN) || r == AVERROR_EOF)
            return {};
        if (r < 0)
            return std::unexpected(QStringLiteral("AAC encoding failed: %1").arg(avText(r)));
        av_packet_rescale_ts(s.packet, s.codec->time_base, stream->time_base);
        s.packet->stream_index = stream->index;
        if (int w = av_interleaved_write_frame(s.format, s.packet); w < 0)
            return std::unexpected(QStringLiteral("Writing the audio file failed: %1").arg(avText(w)));
    }
}

std::expected<void, QString> writeM4a(const InterleavedAudio& a, const QByteArray& path, int bitRate)
{
    AacState s;
    if (int r = avformat_alloc_output_context2(&s.format, nullptr, "ipod", path.constData()); r < 0)
        return std::unexpected(avText(r));
    const AVCodec* aac = avcodec_find_encoder(AV_CODEC_ID_AAC);
    if (!aac)
        return std::unexpected(QStringLiteral("No AAC encoder is available."));
    s.codec = avcodec_alloc_context3(aac);
    s.codec->sample_fmt = AV_SAMPLE_FMT_FLTP;
    s.codec->sample_rate = a.sampleRate;
    av_channel_layout_default(&s.codec->ch_layout, a.channels);
    s.codec->bit_rate = bitRate;
    s.codec->time_base = AVRational{1, a.sampleRate};
    if (s.format->oformat->flags & AVFMT_GLOBALHEADER)
        s.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (int r = avcodec_open2(s.codec, aac, nullptr); r < 0)
        return std::unexpected(QStringLiteral("The AAC encoder refused %1 Hz, %2: %3")
                                   .arg(a.sampleRate)
                                   .arg(CountText::of(a.channels, u"channel"))
                                   .arg(avText(r)));
    AVStream* stream = avformat_new_stream(s.format, nullptr);
    if (!stream)
        return std::unexpected(QStringLiteral("Could not add an audio stream."));
    avcodec_parameters_from_context(stream->codecpar, s.codec);
    stream->time_base = s.codec->time_base;
    if (int r = avio_open(&s.format->pb, path.constData(), AVIO_FLAG_WRITE); r < 0)
        return std::unexpected(avText(r));
    if (int r = avformat_write_header(s.format, nullptr); r < 0)
        return std::unexpected(avText(r));

    s.frame = av_frame_alloc();
    s.packet = av_packet_alloc();
    const int frameSize = s.codec->frame_size > 0 ? s.codec->frame_size : 1024;
    const qint64 total = a.frameCount();
    for (qint64 at = 0; at < total; at += frameSize) {
        const int n = int(std::min<qint64>(frameSize, total - at));
        av_frame_unref(s.frame);
        s.frame->format = AV_SAMPLE_FMT_FLTP;
        s.frame->sample_rate = a.sampleRate;
        s.frame->nb_samples = n;
        av_channel_layout_copy(&s.frame->ch_layout, &s.codec->ch_layout);
        if (int r = av_frame_get_buffer(s.frame, 0); r < 0)
            return std::unexpected(avText(r));
        for (int c = 0; c < a.channels; ++c) {
            auto* dst = reinterpret_cast<float*>(s.frame->data[c]);
            for (int i = 0; i < n; ++i) {
                const float v = a.samples[(at + i) * a.channels + c];
                dst[i] = std::isfinite(v) ? v : 0.0f;
            }
        }
        s.frame->pts = at;
        if (int r = avcodec_send_frame(s.codec, s.frame); r < 0)
            return std::unexpected(avText(r));
        if (auto d = drain(s, stream); !d)
            return d;
    }
    avcodec_send_frame(s.codec, nullptr);
    if (auto d = drain(s, stream); !d)
        return d;
    if (int r = av_write_trailer(s.format); r < 0)
        return std::unexpected(avText(r));
    if (int r = avio_closep(&s.format->pb); r < 0)
        return std::unexpected(avText(r));
    return {};
}

} // namespace

std::expected<void, QString> AudioFileWriter::write(const InterleavedAudio& audio, const QString& path, Kind kind,
                                                    int aacBitRate)
{
    if (audio.channels < 1 || audio.channels > 8 || audio.sampleRate < 1)
        return std::unexpected(QStringLiteral("The sound has no usable format."));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return std::unexpected(file.exists()
                                   ? QStringLiteral("“%1” already exists.").arg(path)
                                   : QStringLiteral("Could not create “%1”: %2").arg(path, file.errorString()));
    std::expected<void, QString> result;
    if (kind == Kind::m4a) {
        file.close();
        result = writeM4a(audio, QFile::encodeName(path), aacBitRate);
    } else {
        const QByteArray bytes = kind == Kind::wav ? wavFile(audio) : aiffFile(audio);
        if (bytes.size() > qint64(0xffffffffLL))
            result = std::unexpected(QStringLiteral("The sound is too long for this file format."));
        else if (file.write(bytes) != bytes.size() || !file.flush())
            result = std::unexpected(QStringLiteral("Could not write “%1”: %2").arg(path, file.errorString()));
        file.close();
    }
    if (!result)
        QFile::remove(path); // only the file this call created
    return result;
}

} // namespace oryn
