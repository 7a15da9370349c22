#include "Platform/Foundation/HeldFileLock.h"

#include "Platform/Foundation/FileDescriptor.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace oryn {

namespace {

/// Each turn ends because a holder let go meanwhile (its file lost its name); a
/// few turns are plenty, and the last word is "held elsewhere".
constexpr int kAttempts = 8;

bool sameFile(const struct stat& a, const struct stat& b)
{
    return a.st_ino == b.st_ino && a.st_dev == b.st_dev;
}

/// The bytes of an open file, read without moving its offset; none when there are
/// more than `cap`.
std::optional<QByteArray> readAt(int fd, qint64 cap)
{
    QByteArray bytes(cap + 1, Qt::Uninitialized);
    qsizetype got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::pread(fd, bytes.data() + got, size_t(bytes.size() - got), off_t(got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            break;
        got += n;
    }
    if (got > cap)
        return std::nullopt;
    bytes.truncate(got);
    return bytes;
}

/// Whether another descriptor holds the open file `fd` (a shared probe, which a
/// descriptor opened only for reading may take).
bool heldByAnother(int fd)
{
    return ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
}

} // namespace

HeldFileLock::HeldFileLock(int folder, QByteArray name, int file)
    : m_folder(folder)
    , m_name(std::move(name))
    , m_file(file)
{
}

HeldFileLock::~HeldFileLock()
{
    if (m_file >= 0) {
        // The name goes first, under the lock: a racer that opened this file
        // meanwhile finds, once it has the lock, that the name leads elsewhere.
        struct stat held { };
        struct stat named { };
        if (::fstat(m_file, &held) == 0 && ::fstatat(m_folder, m_name.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0
            && sameFile(held, named))
            ::unlinkat(m_folder, m_name.constData(), 0);
        ::close(m_file);
    }
    ::close(m_folder);
}

void HeldFileLock::letGoKeepingFile()
{
    if (m_file >= 0)
        ::close(m_file);
    m_file = -1;
}

std::optional<QByteArray> HeldFileLock::read(qint64 cap) const
{
    return m_file >= 0 ? readAt(m_file, cap) : std::nullopt;
}

bool HeldFileLock::write(const QByteArray& bytes)
{
    if (m_file < 0 || ::ftruncate(m_file, 0) != 0)
        return false;
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t put =
            ::pwrite(m_file, bytes.constData() + written, size_t(bytes.size() - written), off_t(written));
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        written += put;
    }
    return true;
}

HeldFileLock::Taken HeldFileLock::take(const QString& folderPath, const QByteArray& name, Missing missing,
                                       qint64 readCap, int mode)
{
    const FileDescriptor folder(::open(QFile::encodeName(folderPath).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() < 0) {
        Taken taken;
        taken.error = errno;
        return taken;
    }
    return take(folder.get(), name, missing, readCap, mode);
}

HeldFileLock::Taken HeldFileLock::take(int folder, const QByteArray& name, Missing missing, qint64 readCap, int mode)
{
    Taken taken;
    // Never blocking on a pipe someone put at the name, never following a link.
    constexpr int kOpen = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    const int create = missing == Missing::Create ? O_CREAT : 0;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        FileDescriptor fd(::openat(folder, name.constData(), O_RDWR | create | kOpen, mode));
        if (fd.get() < 0) {
            const int error = errno;
            if (error == ENOENT && missing == Missing::Refuse) {
                taken.missing = true;
                return taken;
            }
            // A file this process may not write may still be held by another
            // (which could write it): then it is that holder's.
            const FileDescriptor readable(::openat(folder, name.constData(), O_RDONLY | kOpen));
            struct stat opened { };
            if (readable.get() >= 0 && ::fstat(readable.get(), &opened) == 0 && S_ISREG(opened.st_mode)
                && heldByAnother(readable.get())) {
                taken.heldElsewhere = true;
                taken.heldContent = readAt(readable.get(), readCap);
                return taken;
            }
            taken.error = error;
            return taken;
        }
        struct stat opened { };
        if (::fstat(fd.get(), &opened) != 0 || !S_ISREG(opened.st_mode)) {
            taken.notAFile = true;
            return taken;
        }
        if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            if (error == EWOULDBLOCK) {
                taken.heldElsewhere = true;
                taken.heldContent = readAt(fd.get(), readCap);
            } else {
                taken.error = error;
            }
            return taken;
        }
        struct stat named { };
        const bool isNamed = ::fstatat(folder, name.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0;
        if (!isNamed || !sameFile(opened, named)) {
            if (!isNamed && missing == Missing::Refuse) {
                // Its holder let go and removed it: nothing is left to take.
                taken.missing = true;
                return taken;
            }
            continue;
        }
        const int ownFolder = ::fcntl(folder, F_DUPFD_CLOEXEC, 0);
        if (ownFolder < 0) {
            taken.error = errno;
            return taken;
        }
        taken.lock = std::unique_ptr<HeldFileLock>(new HeldFileLock(ownFolder, name, fd.release()));
        return taken;
    }
    taken.heldElsewhere = true;
    return taken;
}

bool HeldFileLock::isHeld(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    const FileDescriptor fd(::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0)
        return false;
    struct stat opened { };
    return ::fstat(fd.get(), &opened) == 0 && S_ISREG(opened.st_mode) && heldByAnother(fd.get());
}

} // namespace oryn
