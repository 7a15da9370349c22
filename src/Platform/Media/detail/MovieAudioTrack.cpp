/*
 * Sound passes through three stages: the resampler turns the caller's stereo floats into the
 * encoder's sample format, rate and layout, a FIFO gathers the result, and a drain loop cuts it
 * into encoder-sized frames for the callback. A successful open comes first, then any number of
 * writes, then one finish, whose null frame ends the stream. The running sample count carries over
 * from call to call, so timestamps continue without gaps across writes.
 */
#include "Platform/Media/detail/MovieAudioTrack.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
}

#include <vector>

namespace oryn::media_detail {

namespace {

constexpr int kInputRate = 48000;

} // namespace

MovieAudioTrack::~MovieAudioTrack()
{
    // The codec context is borrowed and not freed here; it must outlive the last write or finish,
    // which read its layout and sample format.
    swr_free(&m_resampler);
    if (m_fifo)
        av_audio_fifo_free(m_fifo);
    av_frame_free(&m_frame);
}

std::expected<void, QString> MovieAudioTrack::open(AVCodecContext* codec)
{
    m_codec = codec;
    AVChannelLayout stereo;
    av_channel_layout_default(&stereo, 2);
    if (swr_alloc_set_opts2(&m_resampler, &codec->ch_layout, codec->sample_fmt, codec->sample_rate, &stereo,
                            AV_SAMPLE_FMT_FLT, kInputRate, 0, nullptr)
            < 0
        || swr_init(m_resampler) < 0)
        return std::unexpected(QStringLiteral("Cannot convert the sound for the audio encoder"));
    // 4096 samples is only the starting size: av_audio_fifo_write grows the FIFO when a write
    // needs more room.
    m_fifo = av_audio_fifo_alloc(codec->sample_fmt, codec->ch_layout.nb_channels, 4096);
    m_frame = av_frame_alloc();
    if (!m_fifo || !m_frame)
        return std::unexpected(QStringLiteral("Cannot allocate audio frames"));
    // Encoders that take any number of samples (PCM) report no frame size.
    const bool variable = codec->codec && (codec->codec->capabilities & AV_CODEC_CAP_VARIABLE_FRAME_SIZE);
    // AAC with a frame size of 1024 gets chunks of 1024; PCM, reporting 0, gets the fallback of
    // 1024.
    m_chunk = codec->frame_size > 0 && !variable ? codec->frame_size : 1024;
    m_frame->format = codec->sample_fmt;
    av_channel_layout_copy(&m_frame->ch_layout, &codec->ch_layout);
    m_frame->sample_rate = codec->sample_rate;
    // The buffer is allocated for a full chunk. drain later sets a smaller count only for the very
    // last frame, so it never outgrows this allocation.
    m_frame->nb_samples = m_chunk;
    if (av_frame_get_buffer(m_frame, 0) < 0)
        return std::unexpected(QStringLiteral("Cannot allocate audio frames"));
    return {};
}

std::expected<void, QString> MovieAudioTrack::write(const float* interleaved, int frames, const Encode& encode)
{
    if (frames <= 0)
        return {};
    // An upper bound that includes samples the resampler still holds from earlier writes. The
    // extra one added below keeps the allocation valid when the bound is 0.
    const int capacity = swr_get_out_samples(m_resampler, frames);
    if (capacity < 0)
        return std::unexpected(QStringLiteral("Cannot convert the sound for the audio encoder"));
    uint8_t** converted = nullptr;
    if (av_samples_alloc_array_and_samples(&converted, nullptr, m_codec->ch_layout.nb_channels, capacity + 1,
                                           m_codec->sample_fmt, 0)
        < 0)
        return std::unexpected(QStringLiteral("Cannot allocate audio frames"));
    const uint8_t* input[1] = {reinterpret_cast<const uint8_t*>(interleaved)};
    const int made = swr_convert(m_resampler, converted, capacity + 1, input, frames);
    // The FIFO copies the samples, so the temporary buffer can go at once, whether or not this
    // worked.
    const bool stored = made >= 0 && av_audio_fifo_write(m_fifo, reinterpret_cast<void**>(converted), made) == made;
    // The first plane pointer owns the sample memory of all planes; the pointer array is a
    // separate allocation.
    av_freep(&converted[0]);
    av_freep(&converted);
    if (!stored)
        return std::unexpected(QStringLiteral("Cannot convert the sound for the audio encoder"));
    return drain(false, encode);
}

std::expected<void, QString> MovieAudioTrack::finish(const Encode& encode)
{
    // What the resampler holds back for its filter.
    const int capacity = std::max(1, swr_get_out_samples(m_resampler, 0));
    uint8_t** converted = nullptr;
    if (av_samples_alloc_array_and_samples(&converted, nullptr, m_codec->ch_layout.nb_channels, capacity,
                                           m_codec->sample_fmt, 0)
        >= 0) {
        // Null input tells swr_convert to flush its delayed samples.
        const int made = swr_convert(m_resampler, converted, capacity, nullptr, 0);
        if (made > 0)
            av_audio_fifo_write(m_fifo, reinterpret_cast<void**>(converted), made);
        av_freep(&converted[0]);
        av_freep(&converted);
    }
    // The short last frame must go out before the null frame, after which the encoder takes no
    // more input.
    if (auto e = drain(true, encode); !e)
        return e;
    return encode(nullptr);
}

std::expected<void, QString> MovieAudioTrack::drain(bool final, const Encode& encode)
{
    // With a chunk of 1024 and 2500 samples waiting, two frames go out and 452 stay for the next
    // write; a final drain sends those 452 as a short frame.
    while (av_audio_fifo_size(m_fifo) >= m_chunk || (final && av_audio_fifo_size(m_fifo) > 0)) {
        const int n = std::min(m_chunk, av_audio_fifo_size(m_fifo));
        // The encoder may still hold a reference to the samples of the previous frame; this gives
        // the frame a fresh buffer in that case instead of overwriting them.
        if (av_frame_make_writable(m_frame) < 0)
            return std::unexpected(QStringLiteral("Cannot prepare an audio frame"));
        m_frame->nb_samples = n;
        if (av_audio_fifo_read(m_fifo, reinterpret_cast<void**>(m_frame->data), n) != n)
            return std::unexpected(QStringLiteral("Cannot prepare an audio frame"));
        // Timestamps count samples at the encoder's rate: 0, 1024, 2048 and so on for full chunks
        // of 1024.
        m_frame->pts = m_samples;
        m_samples += n;
        if (auto e = encode(m_frame); !e)
            return e;
    }
    return {};
}

} // namespace oryn::media_detail
