#pragma once

#include "Platform/Media/MediaError.h"

#include <QList>
#include <QString>

#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <span>

namespace oryn {

/// Decoded sound of a file's first audio track, handed out in chunks as it decodes,
/// so a caller can reduce an hour of audio without holding it.
///
/// Each read runs from the start of the track to its end (or until the sink returns
/// false) and gives the same samples as the first. Not thread-safe: one reader per
/// thread.
class AudioPcmReader {
public:
    static std::expected<std::unique_ptr<AudioPcmReader>, MediaError> open(const QString& path);
    /// A reader for the first `seconds` of the track, whatever the file's length:
    /// an MP4 or QuickTime movie is opened with only the start of its sample index
    /// (so a two-hour file opens as fast as a short one), and its reads end soon
    /// after `seconds`; other files open as `open` opens them. The samples read are
    /// those `open` gives.
    static std::expected<std::unique_ptr<AudioPcmReader>, MediaError> openHead(const QString& path, double seconds);
    ~AudioPcmReader();
    AudioPcmReader(const AudioPcmReader&) = delete;
    AudioPcmReader& operator=(const AudioPcmReader&) = delete;

    /// The track's own rate and channel count, as its stream declares them.
    int sampleRate() const;
    int channelCount() const;
    /// Samples (all channels) the container's duration implies; none when unknown.
    std::optional<qint64> estimatedSampleCount() const;

    /// Signed 16-bit samples at the native rate and channel layout, channels interleaved.
    using S16Sink = std::function<bool(std::span<const qint16> interleaved)>;
    std::expected<void, MediaError> readInterleavedS16(const S16Sink& sink);

    /// 32-bit float samples at the native rate, one span per channel.
    using PlanarSink = std::function<bool(const QList<std::span<const float>>& channels)>;
    std::expected<void, MediaError> readPlanarFloat(const PlanarSink& sink);

    /// 32-bit float samples at the native rate, one span per channel, from a little
    /// before `startSeconds` to the end of the track: the reader seeks to the key
    /// frame before the start less half a second (a decoder's first frames after a
    /// seek are not yet right) and hands each chunk with the index of its first frame,
    /// counted from the track's start as a read from the start counts it, so the
    /// caller cuts at the exact frame it needs. Where the container's times are
    /// coarser than a sample (Matroska's milliseconds), or the codec is FLAC (whose
    /// decoder leaves out a damaged frame that the times still count), the packets
    /// before the start are counted; where the frame landed on cannot be told to the sample, the
    /// track is read from its start. A track that cannot seek fails without calling
    /// the sink.
    using PlanarAtSink = std::function<bool(qint64 firstFrame, const QList<std::span<const float>>& channels)>;
    std::expected<void, MediaError> readPlanarFloatFrom(double startSeconds, const PlanarAtSink& sink);
    /// Whether the container indexes its frames, so that a seek lands on frames with
    /// exact times (MP4, Matroska, WAV, AIFF, CAF, FLAC); raw streams such as MP3 or
    /// ADTS seek by guessing from the bit rate.
    bool seeksExactly() const;

    /// Mono 32-bit float at `sampleRate`: each output sample is the mean of the
    /// input channels (an explicit equal-weight mix, no centre/surround gains).
    using MonoSink = std::function<bool(std::span<const float> samples)>;
    std::expected<void, MediaError> readMonoFloat(int sampleRate, const MonoSink& sink);

    /// Mono signed 16-bit at `sampleRate` (the same equal-weight mix) of the span
    /// [startSeconds, startSeconds + durationSeconds) of the track. A span that does
    /// not begin at the start seeks there first, so ten seconds an hour into a file
    /// cost about ten seconds of decoding; the span is cut to the sample, placed as
    /// `readPlanarFloatFrom` places its frames.
    std::expected<void, MediaError> readMonoS16Range(int sampleRate, double startSeconds, double durationSeconds,
                                                     const S16Sink& sink);

    /// Signed 32-bit samples at `sampleRate` in the track's own channel layout,
    /// interleaved, of the span [startSeconds, startSeconds + durationSeconds),
    /// found as `readMonoS16Range` finds it.
    using S32Sink = std::function<bool(std::span<const qint32> interleaved)>;
    std::expected<void, MediaError> readS32Range(int sampleRate, double startSeconds, double durationSeconds,
                                                 const S32Sink& sink);

    struct State;

private:
    explicit AudioPcmReader(std::unique_ptr<State> state);
    std::expected<void, MediaError> restart();
    /// Seeks to the key frame before `startSeconds` less the decoder's settling time.
    bool seekBefore(double startSeconds);
    /// Frames of the span, converted as `format`/`mono` say, as raw interleaved bytes.
    using RangeSink = std::function<bool(const unsigned char* data, qint64 frames)>;
    std::expected<void, MediaError> readRange(int format, bool mono, int sampleRate, double startSeconds,
                                              double durationSeconds, const RangeSink& sink);
    std::unique_ptr<State> d;
};

/// Whole-track conveniences (the caller accepts holding the full decoded track).
struct PlanarAudio {
    int sampleRate = 0;
    QList<QList<float>> channels;
};
std::expected<QList<qint16>, MediaError> readInterleavedS16(const QString& path);
std::expected<PlanarAudio, MediaError> readPlanarFloat(const QString& path);
std::expected<QList<float>, MediaError> readMonoFloat(const QString& path, int sampleRate);

} // namespace oryn
