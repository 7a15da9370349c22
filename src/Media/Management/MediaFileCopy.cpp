/*
 * Copies and hashes media files with direct system calls and measures the room for them.
 * `copyInto` opens the source, writes a partial file beside the target, flushes it and only then
 * renames it to the first free name. The bytes move either by `copy_file_range` or by a read and
 * write loop, never by a mix of both. Once the partial file is open, failures go through `fail`,
 * which removes it. `copyInto` and `sha256` share `openRegularSource`, so both refuse the same
 * kinds of file.
 */
#include "Media/Management/MediaFileCopy.h"

#include "Platform/Foundation/FileDescriptor.h"
#include "Platform/Foundation/PartialFile.h"
#include "Platform/Foundation/RegularFile.h"
#include "Platform/Foundation/SpecialFileSystem.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace oryn::MediaFileCopy {
namespace {

QString errnoText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

/// Opens `path` for reading without blocking on a FIFO or device, and only when
/// it is a regular file that a disk holds (links are followed: media libraries use
/// them).
std::expected<int, FileError> openRegularSource(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    // On success the raw descriptor passes to the caller, and both callers wrap it in a
    // `FileDescriptor` at once; the refusals below close it themselves. O_NOCTTY keeps a terminal
    // device from becoming the process's controlling terminal.
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return std::unexpected(FileError{path, errnoText(errno)});
    struct stat st { };
    // The type is asked of the open descriptor and not of the path, so that the file checked is
    // the file read.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return std::unexpected(FileError{path, QStringLiteral("Not a regular file")});
    }
    // A process's environment or memory map passes for a regular file.
    if (const auto special = SpecialFileSystem::of(fd)) {
        ::close(fd);
        return std::unexpected(FileError{path, SpecialFileSystem::refusal(*special)});
    }
    // Back to blocking reads for the data itself.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

// `write` may take fewer bytes than offered, so the loop goes on from `written`, and an
// interrupted call is retried. On false, `errno` still holds the cause for the caller.
bool writeAll(int fd, const char* data, ssize_t size)
{
    for (ssize_t written = 0; written < size;) {
        const ssize_t put = ::write(fd, data + written, size_t(size - written));
        if (put < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        written += put;
    }
    return true;
}

constexpr qint64 kChunk = 4LL * 1024 * 1024;
constexpr qint64 kKernelChunk = 8LL * 1024 * 1024;

} // namespace

QString numberedName(const QString& fileName, int index)
{
    if (index <= 1)
        return fileName;
    // "clip.mov" with index 2 gives "clip (2).mov", and "a.tar.gz" gives "a.tar (2).gz", as only
    // the last dot counts. A leading dot starts no suffix: ".mov" becomes ".mov (2)".
    const int dot = fileName.lastIndexOf(QLatin1Char('.'));
    if (dot <= 0)
        return QStringLiteral("%1 (%2)").arg(fileName).arg(index);
    return QStringLiteral("%1 (%2)%3").arg(fileName.left(dot)).arg(index).arg(fileName.mid(dot));
}

std::expected<Copied, FileError> copyInto(const QString& source, const QString& folder, const QString& fileName,
                                          const std::atomic<bool>* cancel, const BytesCopied& onBytes, bool hashSource)
{
    auto opened = openRegularSource(source);
    if (!opened)
        return std::unexpected(opened.error());
    FileDescriptor in(*opened);
    ::posix_fadvise(in.get(), 0, 0, POSIX_FADV_SEQUENTIAL);

    const QString firstTarget = QDir(folder).filePath(fileName);
    auto partial = PartialFile::create(firstTarget, u"part");
    if (!partial)
        return std::unexpected(partial.error());
    const QByteArray partialName = QFile::encodeName(*partial);
    // Without O_CREAT the file must already exist from `PartialFile::create`, and O_NOFOLLOW
    // refuses a link found at its name.
    const int rawOut = ::open(partialName.constData(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOFOLLOW);
    if (rawOut < 0) {
        // Saved first, because `unlink` may overwrite `errno`.
        const int error = errno;
        ::unlink(partialName.constData());
        return std::unexpected(FileError{*partial, errnoText(error)});
    }
    FileDescriptor out(rawOut);
    // The reason arrives as finished text, so the callers have read `errno` before `unlink` can
    // change it.
    const auto fail = [&](const QString& path, QString reason) {
        ::unlink(partialName.constData()); // only the file this call created
        return std::unexpected(FileError{path, std::move(reason)});
    };

    QCryptographicHash hash(QCryptographicHash::Sha256);
    qint64 total = 0;
    // Without a digest to take, the kernel copies (no trip through user memory),
    // and write-back of each piece starts at once so the final flush is short.
    bool kernelCopy = !hashSource;
    while (kernelCopy) {
        if (cancel && cancel->load(std::memory_order_relaxed))
            return fail(firstTarget, QStringLiteral("Cancelled"));
        const ssize_t moved = ::copy_file_range(in.get(), nullptr, out.get(), nullptr, size_t(kKernelChunk), 0);
        if (moved < 0) {
            if (errno == EINTR)
                continue;
            // Falling back is possible only while nothing has been moved, since the read loop
            // counts from zero; later the same codes are real failures.
            if (total == 0 && (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP)) {
                kernelCopy = false; // another file system or kind of file: copy by hand
                break;
            }
            return fail(firstTarget, errnoText(errno));
        }
        // The end of the source. `kernelCopy` stays true, so the loop below is skipped; an empty
        // source ends here with 0 bytes.
        if (moved == 0)
            break;
        ::sync_file_range(out.get(), total, moved, SYNC_FILE_RANGE_WRITE);
        total += moved;
        if (onBytes)
            onBytes(total);
    }
    std::vector<char> chunk(kernelCopy ? 0 : static_cast<size_t>(kChunk));
    for (; !kernelCopy;) {
        if (cancel && cancel->load(std::memory_order_relaxed))
            return fail(firstTarget, QStringLiteral("Cancelled"));
        const ssize_t got = ::read(in.get(), chunk.data(), chunk.size());
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return fail(source, errnoText(errno));
        }
        if (got == 0)
            break;
        if (hashSource)
            hash.addData(QByteArrayView(chunk.data(), got));
        if (!writeAll(out.get(), chunk.data(), got))
            return fail(firstTarget, errnoText(errno));
        ::sync_file_range(out.get(), total, got, SYNC_FILE_RANGE_WRITE);
        total += got;
        if (onBytes)
            onBytes(total);
    }
    // A full disk may only show when the data is flushed.
    if (::fsync(out.get()) != 0 && errno != EINVAL)
        return fail(firstTarget, errnoText(errno));

    // The first try is the plain name, and EEXIST moves on to the next number: with "clip.mov" and
    // "clip (2).mov" taken, index 3 gives "clip (3).mov". Another error ends the copy.
    for (int index = 1; index < 10000; ++index) {
        const QString target = QDir(folder).filePath(numberedName(fileName, index));
        const int error = RegularFile::renameNoReplace(partialName, QFile::encodeName(target));
        if (error == 0)
            return Copied{target, total, hashSource ? hash.result() : QByteArray()};
        if (error != EEXIST)
            return fail(target, errnoText(error));
    }
    return fail(firstTarget, QStringLiteral("Too many files of this name"));
}

// The result is the raw 32 bytes, the same form as `Copied::sourceSha256`, so the two compare
// directly; `MediaContentHash` keeps hexadecimal text instead.
std::optional<QByteArray> sha256(const QString& path, const std::atomic<bool>* cancel)
{
    auto opened = openRegularSource(path);
    if (!opened)
        return std::nullopt;
    FileDescriptor in(*opened);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    std::vector<char> chunk(static_cast<size_t>(kChunk));
    for (;;) {
        if (cancel && cancel->load(std::memory_order_relaxed))
            return std::nullopt;
        const ssize_t got = ::read(in.get(), chunk.data(), chunk.size());
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return std::nullopt;
        }
        if (got == 0)
            break;
        hash.addData(QByteArrayView(chunk.data(), got));
    }
    return hash.result();
}

std::optional<qint64> freeBytes(const QString& folder)
{
    QString probe = QDir::cleanPath(QDir(folder).absolutePath());
    // A folder still to be created is measured by its parent: for "/data/new/clips" with only
    // "/data" there, "/data" is asked. The root is its own parent, which ends the walk.
    while (!QFileInfo(probe).isDir()) {
        const QString parent = QFileInfo(probe).path();
        if (parent == probe)
            return std::nullopt;
        probe = parent;
    }
    const QStorageInfo storage(probe);
    if (!storage.isValid())
        return std::nullopt;
    return storage.bytesAvailable();
}

} // namespace oryn::MediaFileCopy
