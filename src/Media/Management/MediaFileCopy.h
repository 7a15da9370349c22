#pragma once

#include "Platform/Foundation/FileError.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <expected>
#include <functional>
#include <optional>

namespace oryn {

/// Copying media files into a folder the user chose (consolidation, ingest)
/// without ever losing a file that is already there.
///
/// A copy is written under a partial name beside its target and only renamed to
/// the final name once every byte is on disk; the rename never replaces a file,
/// so a second file of the same name becomes "name (2).ext", "name (3).ext", …
/// A failed or cancelled copy removes its partial file and nothing else.
namespace MediaFileCopy {

/// Called on the copying thread with the bytes written so far of this file.
using BytesCopied = std::function<void(qint64 bytes)>;

struct Copied {
    QString path;
    qint64 bytes = 0;
    /// SHA-256 of the bytes read from the source, when asked for.
    QByteArray sourceSha256;
};

/// "name.ext", then "name (2).ext", "name (3).ext"… : the `index`-th name for `fileName`.
QString numberedName(const QString& fileName, int index);

/// Copies the regular file `source` into `folder` as `fileName` (the first free
/// numbered name). `cancel`, when set, stops the copy between two pieces.
std::expected<Copied, FileError> copyInto(const QString& source, const QString& folder, const QString& fileName,
                                          const std::atomic<bool>* cancel = nullptr, const BytesCopied& onBytes = {},
                                          bool hashSource = false);

/// SHA-256 of a regular file, streamed; none when it cannot be read or `cancel` was set.
std::optional<QByteArray> sha256(const QString& path, const std::atomic<bool>* cancel = nullptr);

/// Bytes free for new files in `folder` or, while it does not exist yet, in its
/// nearest existing parent; none when unknown.
std::optional<qint64> freeBytes(const QString& folder);

} // namespace MediaFileCopy

} // namespace oryn
