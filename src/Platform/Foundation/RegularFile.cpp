#include "Platform/Foundation/RegularFile.h"

#include "Platform/Foundation/FileDescriptor.h"
#include "Platform/Foundation/PartialFile.h"
#include "Platform/Foundation/ReaderMemory.h"
#include "Platform/Foundation/SpecialFileSystem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace oryn::RegularFile {

namespace {

QString megabytes(qint64 bytes)
{
    return QString::number(double(bytes) / (1024.0 * 1024.0), 'f', bytes < 10 * 1024 * 1024 ? 1 : 0)
        + QStringLiteral(" MB");
}

QString kindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return QStringLiteral("a folder");
    if (S_ISFIFO(mode))
        return QStringLiteral("a pipe");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("a device");
    if (S_ISSOCK(mode))
        return QStringLiteral("a socket");
    return QStringLiteral("not an ordinary file");
}

// Resolves every link of the nearest existing ancestor and appends the rest.
QString resolved(const QString& path)
{
    QString existing = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    QString rest;
    while (!existing.isEmpty()) {
        const QString canonical = QFileInfo(existing).canonicalFilePath();
        if (!canonical.isEmpty())
            return rest.isEmpty() ? canonical : QDir::cleanPath(canonical + u'/' + rest);
        const qsizetype slash = existing.lastIndexOf(u'/');
        if (slash <= 0)
            break;
        rest = rest.isEmpty() ? existing.mid(slash + 1) : existing.mid(slash + 1) + u'/' + rest;
        existing = existing.left(slash);
    }
    return QDir::cleanPath(path);
}

struct Opened {
    std::unique_ptr<FileDescriptor> fd;
    qint64 size = 0;
};

std::expected<Opened, FileError> openRegular(const QString& path, const QString& within, int extraFlags = 0)
{
    if (path.isEmpty())
        return std::unexpected(FileError{path, QStringLiteral("No file name given")});
    if (path.contains(QChar(0)))
        return std::unexpected(FileError{path, QStringLiteral("The file name holds a control character")});
    QString target = path;
    if (!within.isEmpty()) {
        target = resolved(path);
        if (!resolvesInside(target, within))
            return std::unexpected(FileError{path, QStringLiteral("The file lies outside %1").arg(within)});
    }
    // Non-blocking: opening a FIFO for reading must not wait for a writer.
    const int raw =
        ::open(QFile::encodeName(target).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | extraFlags);
    if (raw < 0) {
        const int error = errno;
        if (error == ENXIO)
            return std::unexpected(FileError{path, QStringLiteral("Not a file that can be read (a socket)")});
        if (error == ELOOP && (extraFlags & O_NOFOLLOW))
            return std::unexpected(FileError{path, QStringLiteral("Not a file that can be read (a link)")});
        return std::unexpected(FileError{path, QString::fromLocal8Bit(std::strerror(error))});
    }
    auto fd = std::make_unique<FileDescriptor>(raw);
    struct stat info { };
    if (::fstat(raw, &info) != 0)
        return std::unexpected(FileError{path, QString::fromLocal8Bit(std::strerror(errno))});
    if (!S_ISREG(info.st_mode))
        return std::unexpected(
            FileError{path, QStringLiteral("Not a file that can be read (%1)").arg(kindOf(info.st_mode))});
    if (const auto special = SpecialFileSystem::of(raw))
        return std::unexpected(FileError{path, SpecialFileSystem::refusal(*special)});
    // Reads below wait for the disk as usual.
    const int flags = ::fcntl(raw, F_GETFL);
    if (flags >= 0)
        ::fcntl(raw, F_SETFL, flags & ~O_NONBLOCK);
    return Opened{std::move(fd), qint64(info.st_size)};
}

} // namespace

int renameNoReplace(const QByteArray& partial, const QByteArray& target)
{
    if (::renameat2(AT_FDCWD, partial.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // File systems without the flag: a hard link fails on an existing name too.
    if (::link(partial.constData(), target.constData()) == 0) {
        ::unlink(partial.constData());
        return 0;
    }
    return errno;
}

bool resolvesInside(const QString& path, const QString& folder)
{
    const QString base = resolved(folder);
    const QString target = resolved(path);
    return target == base || target.startsWith(base == QLatin1String("/") ? base : base + u'/');
}

std::expected<void, FileError> check(const QString& path, const QString& within)
{
    auto opened = openRegular(path, within);
    if (!opened)
        return std::unexpected(opened.error());
    return {};
}

std::expected<void, FileError> copy(const QString& path, const QString& target, const std::atomic<bool>* cancel)
{
    auto opened = openRegular(path, {}, O_NOFOLLOW);
    if (!opened)
        return std::unexpected(opened.error());
    const QByteArray targetName = QFile::encodeName(target);
    // Refused before a byte is copied; the rename below checks again.
    struct stat existing { };
    if (::lstat(targetName.constData(), &existing) == 0)
        return std::unexpected(FileError{target, QString::fromLocal8Bit(std::strerror(EEXIST))});
    // The bytes go to a partial file beside the target, which gets its name only
    // once it is whole and on disk: a copy killed midway leaves a hidden partial
    // file, never a cut file under the real name.
    const auto partial = PartialFile::create(target, kCopySuffix);
    if (!partial)
        return std::unexpected(FileError{target, partial.error().reason});
    const QByteArray partialName = QFile::encodeName(*partial);
    const int raw = ::open(partialName.constData(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOFOLLOW);
    if (raw < 0) {
        const int error = errno;
        ::unlink(partialName.constData());
        return std::unexpected(FileError{target, QString::fromLocal8Bit(std::strerror(error))});
    }
    FileDescriptor out(raw);
    const auto fail = [&](QString reason) {
        ::unlink(partialName.constData()); // only the file this call created
        return std::unexpected(FileError{target, std::move(reason)});
    };
    std::vector<char> chunk(1024 * 1024);
    for (;;) {
        if (cancel && cancel->load(std::memory_order_relaxed))
            return fail(QStringLiteral("Cancelled"));
        const ssize_t got = ::read(opened->fd->get(), chunk.data(), chunk.size());
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return fail(QString::fromLocal8Bit(std::strerror(errno)));
        }
        if (got == 0)
            break;
        for (ssize_t written = 0; written < got;) {
            const ssize_t put = ::write(out.get(), chunk.data() + written, size_t(got - written));
            if (put < 0) {
                if (errno == EINTR)
                    continue;
                return fail(QString::fromLocal8Bit(std::strerror(errno)));
            }
            written += put;
        }
    }
    // The copy is as private as the file it copies: a 0600 file stays 0600 (the
    // permission bits only; set-id bits are never copied).
    struct stat source { };
    if (::fstat(opened->fd->get(), &source) != 0 || ::fchmod(out.get(), source.st_mode & 0777) != 0)
        return fail(QString::fromLocal8Bit(std::strerror(errno)));
    // A full disk may only show when the data is flushed.
    if (::fsync(out.get()) != 0 && errno != EINVAL)
        return fail(QString::fromLocal8Bit(std::strerror(errno)));
    if (const int error = renameNoReplace(partialName, targetName); error != 0)
        return fail(QString::fromLocal8Bit(std::strerror(error)));
    // The new name itself reaches the disk with its folder.
    const QByteArray folder = QFile::encodeName(QFileInfo(target).absolutePath());
    if (const int dirFd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return {};
}

std::expected<QByteArray, FileError> read(const QString& path, qint64 maxBytes, const QString& within)
{
    auto opened = openRegular(path, within);
    if (!opened)
        return std::unexpected(opened.error());
    const auto tooLarge = [&] {
        return FileError{path, QStringLiteral("The file is too large to open (more than %1)").arg(megabytes(maxBytes))};
    };
    if (opened->size > maxBytes)
        return std::unexpected(tooLarge());

    // The size from fstat is a hint (files in /proc say 0; a file may grow while
    // we read): read in chunks and stop one byte past the cap. A cap the system
    // has not the memory for refuses the file.
    const int fd = opened->fd->get();
    return ReaderMemory::orRefuse(
        [&]() -> std::expected<QByteArray, FileError> {
            QByteArray bytes;
            bytes.reserve(qsizetype(std::min<qint64>(opened->size, maxBytes)) + 1);
            char chunk[64 * 1024];
            for (;;) {
                const ssize_t got = ::read(fd, chunk, sizeof chunk);
                if (got < 0) {
                    if (errno == EINTR)
                        continue;
                    return std::unexpected(FileError{path, QString::fromLocal8Bit(std::strerror(errno))});
                }
                if (got == 0)
                    break;
                if (bytes.size() + got > maxBytes)
                    return std::unexpected(tooLarge());
                bytes.append(chunk, got);
            }
            return bytes;
        },
        [&] {
            return std::expected<QByteArray, FileError>(std::unexpected(
                FileError{path, QStringLiteral("The file was not read: ") + ReaderMemory::needsMoreMemory()}));
        });
}

} // namespace oryn::RegularFile
