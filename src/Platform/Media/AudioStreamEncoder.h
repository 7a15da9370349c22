#pragma once

#include <QString>

#include <expected>
#include <memory>

namespace oryn {

/// Writes sound to a file as it is produced, block by block, in one of the
/// mixdown formats:
///
/// | format  | container | codec                    |
/// |---------|-----------|--------------------------|
/// | wav24   | WAV       | PCM 24-bit little-endian |
/// | wav32f  | WAV       | PCM 32-bit float         |
/// | aiff24  | AIFF      | PCM 24-bit big-endian    |
/// | aac256  | MPEG-4 audio (.m4a) | AAC 256 kb/s   |
/// | aac128  | MPEG-4 audio (.m4a) | AAC 128 kb/s (a spoken take) |
/// | aac192  | MPEG-4 audio (.m4a) | AAC 192 kb/s (a podcast) |
/// | mp3320  | MP3       | MPEG layer III 320 kb/s (LAME); at most two channels |
/// | flac    | FLAC      | FLAC 24-bit              |
///
/// Channels: 1 (mono), 2 (L R) or 6 (FL FR C LFE SL SR). The file at `path` is
/// created or replaced; the caller writes to a temporary name and moves it into
/// place. Every failure, a full disk included, is reported with the system's reason.
/// Not thread-safe; any one thread.
class AudioStreamEncoder {
public:
    enum class Format { wav24, wav32f, aiff24, aac256, mp3320, flac, aac128, aac192 };

    static std::expected<std::unique_ptr<AudioStreamEncoder>, QString> open(const QString& path, Format format,
                                                                            int sampleRate, int channels);
    ~AudioStreamEncoder();
    AudioStreamEncoder(const AudioStreamEncoder&) = delete;
    AudioStreamEncoder& operator=(const AudioStreamEncoder&) = delete;

    /// `frames` interleaved frames of the opened channel count; values outside
    /// [-1, 1] are clipped by integer formats, non-finite values written as 0.
    std::expected<void, QString> write(const float* interleaved, int frames);
    /// Flushes the encoder, writes the trailer and closes the file.
    std::expected<void, QString> finish();

    /// The extension of each format's file, without the dot.
    static QString extension(Format format);

private:
    struct State;
    explicit AudioStreamEncoder(std::unique_ptr<State> state);
    std::unique_ptr<State> d;
};

} // namespace oryn
