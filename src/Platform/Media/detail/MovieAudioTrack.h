#pragma once
// Private to the media layer: FFmpeg types never appear in public headers.

#include <QString>

#include <expected>
#include <functional>

struct AVCodecContext;
struct AVFrame;
struct AVAudioFifo;
struct SwrContext;

namespace oryn::media_detail {

/// Turns 48 kHz interleaved stereo float sound into frames an opened audio
/// encoder takes: its sample format, rate and channel layout, `frame_size`
/// samples at a time (the last one shorter). Not thread-safe.
class MovieAudioTrack {
public:
    using Encode = std::function<std::expected<void, QString>(AVFrame*)>;

    MovieAudioTrack() = default;
    ~MovieAudioTrack();
    MovieAudioTrack(const MovieAudioTrack&) = delete;
    MovieAudioTrack& operator=(const MovieAudioTrack&) = delete;

    /// Prepares the conversion for the opened `codec`.
    std::expected<void, QString> open(AVCodecContext* codec);
    /// Converts `frames` interleaved stereo frames and hands every whole encoder
    /// frame to `encode`.
    std::expected<void, QString> write(const float* interleaved, int frames, const Encode& encode);
    /// Converts what the resampler still holds and hands on the rest, then a null
    /// frame (the encoder's flush).
    std::expected<void, QString> finish(const Encode& encode);

private:
    std::expected<void, QString> drain(bool final, const Encode& encode);

    AVCodecContext* m_codec = nullptr;
    SwrContext* m_resampler = nullptr;
    AVAudioFifo* m_fifo = nullptr;
    AVFrame* m_frame = nullptr;
    int m_chunk = 1024;
    long long m_samples = 0;
};

} // namespace oryn::media_detail
