#pragma once

#include <QString>

#include <expected>
#include <memory>

namespace oryn::AudioFileWriter {

/// Writes 32-bit float linear PCM into a Core Audio Format (.caf) file as it is
/// produced, so an hour of sound never sits in memory.
///
/// The sound goes to a temporary file beside `path`; `finish()` completes the file
/// and renames it over `path` in one step. Until then an existing file at `path` is
/// untouched, and a stream dropped before `finish()` (a cancel, an error, a full
/// disk) removes its temporary file and leaves the earlier file as it was.
class CafStream {
public:
    static std::expected<std::unique_ptr<CafStream>, QString> open(const QString& path, int sampleRate, int channels);
    ~CafStream();
    CafStream(const CafStream&) = delete;
    CafStream& operator=(const CafStream&) = delete;

    /// Appends `frames` interleaved frames; non-finite samples are written as 0.
    std::expected<void, QString> append(const float* interleaved, int frames);
    /// Completes and renames the file; after an error the earlier file is kept.
    std::expected<void, QString> finish();
    qint64 framesWritten() const;

    struct State;

private:
    explicit CafStream(std::unique_ptr<State> state);
    std::unique_ptr<State> d;
};

} // namespace oryn::AudioFileWriter
