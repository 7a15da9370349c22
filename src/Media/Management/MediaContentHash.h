#pragma once

#include <QString>

#include <optional>

namespace oryn {

/// A media file's identity as the project records it when the file is imported:
/// its size and a digest of its content, so a file renamed in its folder can be
/// told from another file that merely has the same size.
struct MediaContentIdentity {
    qint64 size = 0;
    QString hash;

    bool operator==(const MediaContentIdentity&) const = default;
};

/// The content digest (SHA-256, hexadecimal) over the file's size and bytes. A file
/// up to `kWholeFileBytes` is read whole; a larger one through `kSampleCount`
/// evenly spread blocks of `kSampleBytes` (its first and last block included), so
/// no file costs more than a few megabytes of reading, however long the movie.
namespace MediaContentHash {

inline constexpr qint64 kWholeFileBytes = 8 << 20;
inline constexpr int kSampleCount = 32;
inline constexpr qint64 kSampleBytes = 64 << 10;

/// The identity of the regular file at `path` (a link is not followed; a FIFO,
/// device or socket is refused without reading); none when it cannot be read.
std::optional<MediaContentIdentity> of(const QString& path);

} // namespace MediaContentHash

} // namespace oryn
