#pragma once

#include "Platform/Foundation/FileError.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <atomic>
#include <expected>

namespace oryn {

/// Reading files that come from outside (documents, catalogs, packages, hand-off
/// files, drops) without trusting their names.
///
/// Only regular files are read: a FIFO, a device (a link to /dev/zero, say) or a
/// socket is refused with a clear error before a single byte is read, and the
/// open never blocks (it is non-blocking and checked with fstat on the open
/// descriptor), and neither is a file of a system file system such as /proc
/// (SpecialFileSystem). Each kind of document has a size cap, so a huge or endless file
/// is refused instead of being read into memory. With `within`, the file must
/// resolve (through any links) to a place inside that folder.
namespace RegularFile {

/// Size caps per kind of document.
inline constexpr qint64 kProjectDocumentCap = 128LL * 1024 * 1024;
inline constexpr qint64 kCatalogCap = 32LL * 1024 * 1024;
inline constexpr qint64 kHandoffCap = 8LL * 1024 * 1024;
inline constexpr qint64 kInterchangeCap = 128LL * 1024 * 1024;
inline constexpr qint64 kJournalCap = 16LL * 1024 * 1024;

/// The whole file, when it is a regular file of at most `maxBytes` bytes (and,
/// with `within`, lies inside that folder).
std::expected<QByteArray, FileError> read(const QString& path, qint64 maxBytes, const QString& within = {});

/// Checks what read() checks without reading: the file can be opened and is a
/// regular file (inside `within`, when given).
std::expected<void, FileError> check(const QString& path, const QString& within = {});

/// Copies the regular file `path` to `target`, which must not exist yet. The source
/// is checked as read() checks it and is not followed if it is a link; the copy goes
/// in pieces, so a set `cancel` stops it between two pieces. The bytes go to a
/// partial file beside `target` (`PartialFile` with `kCopySuffix`) that takes the
/// target's name only once it is whole and flushed, so `target` either does not
/// exist or is complete, even when the process is killed midway. The copy has the
/// source's permission bits (a private file stays private). On any failure
/// (and on cancel, reported as "Cancelled") no part of the copy is left behind.
std::expected<void, FileError> copy(const QString& path, const QString& target,
                                    const std::atomic<bool>* cancel = nullptr);

/// The tag of copy()'s partial files (for clean-ups after a copy was killed).
inline constexpr QStringView kCopySuffix = u"copying";

/// Moves the file `partial` to `target` unless something has that name already:
/// 0, or the error (EEXIST then). Where the file system has no such rename, a hard
/// link, which fails on an existing name too, does the same.
int renameNoReplace(const QByteArray& partial, const QByteArray& target);

/// Whether `path` resolves (through links) to a place inside `folder`, itself
/// resolved. A path that does not exist is judged by its nearest existing parent.
bool resolvesInside(const QString& path, const QString& folder);

} // namespace RegularFile

} // namespace oryn
