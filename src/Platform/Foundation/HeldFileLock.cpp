#include "Platform/Foundation/HeldFileLock.h"

#include "Platform/Foundation/FileDescriptor.h"

#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace oryn {

namespace {

/// Each turn ends because a holder let go meanwhile (its file lost its name); a
/// few turns are plenty, and the last word is "held elsewhere".
constexpr int kAttempts = 8;
/// The most a file with other names passes on to the new file that replaces it.
constexpr qint64 kCopiedCap = 1024 * 1024;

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

/// Writes all of `bytes` to the start of `fd`; false (errno set) when it could not.
bool writeAll(int fd, const QByteArray& bytes)
{
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t put = ::pwrite(fd, bytes.constData() + written, size_t(bytes.size() - written), off_t(written));
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0) {
            if (put == 0)
                errno = ENOSPC;
            return false;
        }
        written += put;
    }
    return true;
}

/// A new hidden file in `folder` holding `bytes`, locked before anything else can
/// know of it: its descriptor and name, or -1 (errno set). The name takes the form
/// of an unfinished atomic write of `name`, so the package's sweep of killed writes
/// clears one a killed taker left.
int makeLockedFile(int folder, const QByteArray& name, int mode, const QByteArray& bytes, QByteArray& made)
{
    for (int attempt = 0; attempt < 16; ++attempt) {
        made = '.' + name + ".oryn-partial-"
            + QByteArray::number(QRandomGenerator::global()->generate64(), 36).rightJustified(13, '0');
        const int fd = ::openat(folder, made.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0)
            return -1;
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            ::close(fd);
            // Another's sweep of killed writes took it between its making and its lock.
            if (error == EWOULDBLOCK)
                continue;
            ::unlinkat(folder, made.constData(), 0);
            errno = error;
            return -1;
        }
        // A sweep that came between the making and the lock has removed the name:
        // then another file is made.
        struct stat held { };
        struct stat named { };
        if (::fstat(fd, &held) != 0 || ::fstatat(folder, made.constData(), &named, AT_SYMLINK_NOFOLLOW) != 0
            || !sameFile(held, named)) {
            ::close(fd);
            continue;
        }
        if (!writeAll(fd, bytes)) {
            const int error = errno;
            ::unlinkat(folder, made.constData(), 0);
            ::close(fd);
            errno = error;
            return -1;
        }
        return fd;
    }
    errno = EEXIST;
    return -1;
}

/// Gives the made file `name` only while no file has it; false with errno EEXIST
/// when one has.
bool nameIfFree(int folder, const QByteArray& made, const QByteArray& name)
{
    if (::renameat2(folder, made.constData(), folder, name.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system without exclusive renames: a second name is made only if free.
    if (::linkat(folder, made.constData(), folder, name.constData(), 0) != 0)
        return false;
    ::unlinkat(folder, made.constData(), 0);
    return true;
}

} // namespace

HeldFileLock::HeldFileLock(int folder, QByteArray name, int file, int mode)
    : m_folder(folder)
    , m_mode(mode)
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
    if (m_file < 0) {
        errno = EBADF;
        return false;
    }
    QByteArray made;
    const int fd = makeLockedFile(m_folder, m_name, m_mode, bytes, made);
    if (fd < 0)
        return false;
    // The held file's lock keeps every taker out until the new file has its name.
    struct stat held { };
    struct stat named { };
    if (::fstat(m_file, &held) != 0 || ::fstatat(m_folder, m_name.constData(), &named, AT_SYMLINK_NOFOLLOW) != 0
        || !sameFile(held, named)) {
        ::unlinkat(m_folder, made.constData(), 0);
        ::close(fd);
        errno = ESTALE;
        return false;
    }
    if (::renameat(m_folder, made.constData(), m_folder, m_name.constData()) != 0) {
        const int error = errno;
        ::unlinkat(m_folder, made.constData(), 0);
        ::close(fd);
        errno = error;
        return false;
    }
    ::close(m_file);
    m_file = fd;
    return true;
}

bool HeldFileLock::keepOwnFile()
{
    struct stat held { };
    if (m_file < 0 || ::fstat(m_file, &held) != 0)
        return false;
    if (held.st_nlink <= 1)
        return true;
    // Its bytes as they are, in a new file of one name; the other names keep the
    // old one. A lock says little: a file at its name larger than that is no lock's,
    // and its bytes stay with its other names only.
    return write(readAt(m_file, kCopiedCap).value_or(QByteArray()));
}

HeldFileLock::Standing HeldFileLock::standing(const QString& folderPath) const
{
    struct stat folderNow { };
    struct stat folderHeld { };
    if (::stat(QFile::encodeName(folderPath).constData(), &folderNow) != 0 || ::fstat(m_folder, &folderHeld) != 0
        || !sameFile(folderNow, folderHeld))
        return Standing::folderMoved;
    struct stat held { };
    struct stat named { };
    if (m_file < 0 || ::fstat(m_file, &held) != 0)
        return Standing::removed;
    if (::fstatat(m_folder, m_name.constData(), &named, AT_SYMLINK_NOFOLLOW) != 0)
        return Standing::removed;
    return sameFile(held, named) ? Standing::held : Standing::replaced;
}

HeldFileLock::Taken HeldFileLock::take(const QString& folderPath, const QByteArray& name, Missing missing,
                                       qint64 readCap, int mode, const QByteArray& initial)
{
    const FileDescriptor folder(::open(QFile::encodeName(folderPath).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() < 0) {
        Taken taken;
        taken.error = errno;
        return taken;
    }
    return take(folder.get(), name, missing, readCap, mode, initial);
}

namespace {

/// One look at the name: a file made there (`made`), one found there and locked,
/// or why neither; `again` when the name changed under the look.
struct Look {
    int fd = -1;
    bool again = false;
    bool made = false;
};

Look lookAt(int folder, const QByteArray& name, HeldFileLock::Missing missing, qint64 readCap, int mode,
            const QByteArray& initial, HeldFileLock::Taken& taken)
{
    struct stat before { };
    if (::fstatat(folder, name.constData(), &before, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno != ENOENT) {
            taken.error = errno;
            return {};
        }
        if (missing == HeldFileLock::Missing::Refuse) {
            taken.missing = true;
            return {};
        }
        QByteArray made;
        const int fd = makeLockedFile(folder, name, mode, initial, made);
        if (fd < 0) {
            taken.error = errno;
            return {};
        }
        if (nameIfFree(folder, made, name))
            return {fd, false, true};
        const int error = errno;
        ::unlinkat(folder, made.constData(), 0);
        ::close(fd);
        if (error == EEXIST)
            return {-1, true};
        taken.error = error;
        return {};
    }
    if (S_ISLNK(before.st_mode) || S_ISDIR(before.st_mode)) {
        taken.error = S_ISLNK(before.st_mode) ? ELOOP : EISDIR;
        return {};
    }
    if (!S_ISREG(before.st_mode)) {
        taken.notAFile = true;
        return {};
    }
    // Never blocking on a pipe put there meanwhile, never following a link.
    FileDescriptor fd(::openat(folder, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat opened { };
    if (fd.get() < 0 || ::fstat(fd.get(), &opened) != 0 || !sameFile(before, opened))
        return {-1, true};
    if (!S_ISREG(opened.st_mode)) {
        taken.notAFile = true;
        return {};
    }
    if (opened.st_nlink == 0)
        return {-1, true}; // replaced by its taker's new file meanwhile
    // A file with other names too (a hard-link snapshot of the folder: `cp -al`,
    // `rsync --link-dest`) is taken like any other and then replaced by a fresh
    // file of its own (see take()); only another user's file is refused.
    if (opened.st_uid != ::geteuid()) {
        taken.notOurs = true;
        return {};
    }
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        if (error == EWOULDBLOCK) {
            taken.heldElsewhere = true;
            taken.heldContent = readAt(fd.get(), readCap);
        } else {
            taken.error = error;
        }
        return {};
    }
    struct stat named { };
    if (::fstatat(folder, name.constData(), &named, AT_SYMLINK_NOFOLLOW) != 0 || !sameFile(opened, named)) {
        // Its holder let go and removed it meanwhile.
        return {-1, true};
    }
    return {fd.release(), false};
}

} // namespace

HeldFileLock::Taken HeldFileLock::take(int folder, const QByteArray& name, Missing missing, qint64 readCap, int mode,
                                       const QByteArray& initial)
{
    Taken taken;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const Look look = lookAt(folder, name, missing, readCap, mode, initial, taken);
        if (look.again)
            continue;
        if (look.fd < 0)
            return taken;
        const int ownFolder = ::fcntl(folder, F_DUPFD_CLOEXEC, 0);
        if (ownFolder < 0) {
            taken.error = errno;
            ::close(look.fd);
            return taken;
        }
        taken.lock = std::unique_ptr<HeldFileLock>(new HeldFileLock(ownFolder, name, look.fd, mode));
        taken.made = look.made;
        // The lock is only this folder's while its file has no other name: the
        // snapshot's name keeps the old file and its bytes, this name a new one.
        if (!taken.lock->keepOwnFile()) {
            taken.error = errno;
            // Left as it was found: a taker that gets no lock changes nothing.
            taken.lock->letGoKeepingFile();
            taken.lock.reset();
        }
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
