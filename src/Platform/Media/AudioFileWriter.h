#pragma once

#include <QList>
#include <QString>

#include <expected>

namespace oryn {

/// Sound held in memory: interleaved float samples in [-1, 1].
struct InterleavedAudio {
    int sampleRate = 48000;
    int channels = 2;
    QList<float> samples; ///< frames × channels values
    qint64 frameCount() const { return channels > 0 ? samples.size() / channels : 0; }
};

/// Writes sound to a new file: 16-bit PCM WAV or AIFF, or AAC in an MPEG-4 audio
/// (.m4a) container through FFmpeg. The file at `path` is created; a path that
/// already exists is an error and is left as it is.
namespace AudioFileWriter {
enum class Kind { wav, aiff, m4a };
/// `aacBitRate` applies to m4a only.
std::expected<void, QString> write(const InterleavedAudio& audio, const QString& path, Kind kind,
                                   int aacBitRate = 256000);
} // namespace AudioFileWriter

} // namespace oryn
