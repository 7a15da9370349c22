#include "Platform/Foundation/AtomicFile.h"

#include "Platform/Foundation/FileDescriptor.h"
#include "Platform/Foundation/FileNameBytes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <mutex>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace oryn {

namespace {

constexpr QStringView kPartialMark = u".oryn-partial-";
/// The tag after the mark: a 64-bit random number in base 36, always this many digits.
constexpr qsizetype kTagDigits = 13;

FileError errnoError(const QString& path, int error)
{
    if (error == ENOSPC || error == EDQUOT)
        return FileError{path, QStringLiteral("The disk is full; the file was not changed")};
    return FileError{path, QString::fromLocal8Bit(std::strerror(error))};
}

/// A new hidden file in the open folder `folder`, beside the one to be written,
/// open and locked: its descriptor, or the errno that refused it. `temporary` is
/// set to its name (relative to `folder`).
std::expected<int, int> createLockedTemporary(int folder, const QString& stem, QByteArray& temporary)
{
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 16; ++attempt) {
        temporary = '.' + QFile::encodeName(stem) + kPartialMark.toUtf8()
            + QByteArray::number(QRandomGenerator::global()->generate64(), 36).rightJustified(kTagDigits, '0');
        fd = ::openat(folder, temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            return std::unexpected(errno);
        if (fd < 0)
            continue;
        // Held until the file has its final name: a cleaner that can take this
        // lock knows the writer is gone. A cleaner that came between open() and
        // this lock has removed the name; then the file is made again.
        (void)::flock(fd, LOCK_EX);
        struct stat held { };
        struct stat named { };
        if (::fstat(fd, &held) != 0 || ::fstatat(folder, temporary.constData(), &named, AT_SYMLINK_NOFOLLOW) != 0
            || held.st_ino != named.st_ino || held.st_dev != named.st_dev) {
            ::close(fd);
            fd = -1;
        }
    }
    if (fd < 0)
        return std::unexpected(EEXIST);
    return fd;
}

} // namespace

struct AtomicFile::HeldFolder::Entry {
    /// A descriptor of the folder of its own, closed when the entry goes.
    int folder = -1;
    /// The folder's paths as writers write them (cleaned, absolute).
    QStringList paths;
};

namespace {

using HeldFolderEntry = AtomicFile::HeldFolder::Entry;

/// The folders held, the latest last; guards their descriptors too (a writer
/// copies one under it, so a holder letting go never closes it under the writer).
std::mutex& heldFoldersMutex()
{
    static std::mutex mutex;
    return mutex;
}

QList<const HeldFolderEntry*>& heldFolders()
{
    static QList<const HeldFolderEntry*> folders;
    return folders;
}

QString cleanAbsolute(const QString& path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

/// The held folder `path` lies inside (a descriptor of it of the caller's own),
/// and the path relative to it; none when it lies in none. The latest held wins.
std::optional<std::pair<int, QString>> insideHeldFolder(const QString& path)
{
    const std::lock_guard locked(heldFoldersMutex());
    if (heldFolders().isEmpty())
        return std::nullopt;
    const QString wanted = cleanAbsolute(path);
    for (auto it = heldFolders().crbegin(); it != heldFolders().crend(); ++it) {
        for (const QString& root : (*it)->paths) {
            const qsizetype cut = root.endsWith(u'/') ? root.size() : root.size() + 1;
            if (wanted.size() > cut && wanted.startsWith(root) && wanted.at(cut - 1) == u'/') {
                const int own = ::fcntl((*it)->folder, F_DUPFD_CLOEXEC, 0);
                if (own < 0)
                    return std::pair(-1, QString());
                return std::pair(own, wanted.mid(cut));
            }
        }
    }
    return std::nullopt;
}

/// Opens the folders of `relative` (all but its last part) one by one below the
/// open folder `root`, never following a link, making missing ones when `create`:
/// the folder the file goes in, or the errno that refused it.
std::expected<int, int> openFoldersBelow(int root, const QStringList& parts, bool create)
{
    int folder = ::fcntl(root, F_DUPFD_CLOEXEC, 0);
    if (folder < 0)
        return std::unexpected(errno);
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
        const QByteArray name = QFile::encodeName(parts[i]);
        int next = ::openat(folder, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (next < 0 && errno == ENOENT && create
            && (::mkdirat(folder, name.constData(), 0777) == 0 || errno == EEXIST))
            next = ::openat(folder, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        const int error = errno;
        ::close(folder);
        if (next < 0)
            return std::unexpected(error);
        folder = next;
    }
    return folder;
}

/// Replaces `name` in the open folder `folder` with what `produce` writes: a new
/// locked file beside it, flushed, renamed over it and the folder synced, every
/// step relative to `folder`. `shown` names the file in errors.
std::expected<void, FileError> writeInFolder(int folder, const QByteArray& name, const QString& shown,
                                             const AtomicFile::Producer& produce)
{
    struct stat existing { };
    const bool exists = ::fstatat(folder, name.constData(), &existing, AT_SYMLINK_NOFOLLOW) == 0;
    if (exists && S_ISDIR(existing.st_mode))
        return std::unexpected(FileError{shown, QStringLiteral("Is a folder, not a file")});

    // The temporary file is created fresh (0666 less the umask, like any new file);
    // a replaced file keeps its permissions.
    // A name near the file system's limit keeps its length: the temporary name
    // shortens its copy of it instead (".", the mark and the tag).
    const long nameMax = ::fpathconf(folder, _PC_NAME_MAX);
    const QString stem = FileNameBytes::fitted(QFile::decodeName(name),
                                               (nameMax > 0 ? qsizetype(nameMax) : 255) - AtomicFile::kPartialOverhead);
    QByteArray temporary;
    const std::expected<int, int> created = createLockedTemporary(folder, stem, temporary);
    if (!created)
        return std::unexpected(errnoError(shown, created.error()));
    int fd = *created;
    // The lock belongs to the open file, so a second descriptor keeps it past the
    // checked close() below, until the rename.
    int lockFd = -1;

    const auto fail = [&](int error) {
        if (fd >= 0)
            ::close(fd);
        ::unlinkat(folder, temporary.constData(), 0);
        if (lockFd >= 0)
            ::close(lockFd);
        return std::unexpected(errnoError(shown, error));
    };
    if (exists && S_ISREG(existing.st_mode))
        (void)::fchmod(fd, existing.st_mode & 07777);

    // Every step is checked: a full disk shows up in write(), and on some file
    // systems only in fsync() or close().
    int writeError = 0;
    off_t written = 0;
    const auto writePiece = [&](QByteArrayView piece) {
        if (writeError != 0)
            return false;
        const char* data = piece.data();
        qsizetype left = piece.size();
        while (left > 0) {
            const ssize_t done = ::write(fd, data, size_t(left));
            if (done < 0) {
                if (errno == EINTR)
                    continue;
                writeError = errno;
                return false;
            }
            data += done;
            left -= done;
        }
        // Start writing this piece back now, so the disk works while the next
        // one is made and the final fsync() has little left to wait for.
        (void)::sync_file_range(fd, written, off_t(piece.size()), SYNC_FILE_RANGE_WRITE);
        written += off_t(piece.size());
        return true;
    };
    const std::optional<QString> unproduced = produce(writePiece);
    if (writeError != 0)
        return fail(writeError);
    if (unproduced) {
        ::unlinkat(folder, temporary.constData(), 0);
        ::close(fd);
        fd = -1;
        return std::unexpected(FileError{shown, *unproduced});
    }
    if (::fsync(fd) != 0 && errno != EINVAL)
        return fail(errno);
    lockFd = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    const int closed = ::close(fd);
    fd = -1;
    if (closed != 0 && errno != EINTR)
        return fail(errno);
    if (::renameat(folder, temporary.constData(), folder, name.constData()) != 0)
        return fail(errno);
    if (lockFd >= 0)
        ::close(lockFd);
    // Make the rename itself durable; a file system that cannot sync a folder is fine.
    (void)::fsync(folder);
    return {};
}

} // namespace

AtomicFile::HeldFolder::HeldFolder(int folder, const QStringList& folderPaths)
    : m_entry(std::make_unique<Entry>())
{
    m_entry->folder = ::fcntl(folder, F_DUPFD_CLOEXEC, 0);
    for (const QString& path : folderPaths)
        if (!path.isEmpty() && !m_entry->paths.contains(cleanAbsolute(path)))
            m_entry->paths.append(cleanAbsolute(path));
    if (m_entry->folder < 0)
        return;
    const std::lock_guard locked(heldFoldersMutex());
    heldFolders().append(m_entry.get());
}

AtomicFile::HeldFolder::~HeldFolder()
{
    {
        const std::lock_guard locked(heldFoldersMutex());
        heldFolders().removeAll(m_entry.get());
    }
    if (m_entry->folder >= 0)
        ::close(m_entry->folder);
}

std::expected<void, FileError> AtomicFile::write(const QString& path, QByteArrayView bytes, ParentFolder parent)
{
    return writeInPieces(
        path,
        [bytes](const std::function<bool(QByteArrayView)>& write) -> std::optional<QString> {
            (void)write(bytes);
            return std::nullopt;
        },
        parent);
}

std::expected<void, FileError> AtomicFile::writeInPieces(const QString& path, const Producer& produce,
                                                         ParentFolder parent)
{
    if (path.isEmpty())
        return std::unexpected(FileError{path, QStringLiteral("No file name given")});
    if (const auto held = insideHeldFolder(path)) {
        // Inside a folder held open: every step relative to it, its subfolders
        // opened without following links, the name itself replaced (a link there
        // is replaced, not written through to another folder).
        const FileDescriptor root(held->first);
        if (root.get() < 0)
            return std::unexpected(errnoError(QFileInfo(path).absolutePath(), errno));
        const QStringList parts = held->second.split(u'/');
        const auto folder = openFoldersBelow(root.get(), parts, parent == ParentFolder::create);
        if (!folder)
            return std::unexpected(errnoError(QFileInfo(path).absolutePath(), folder.error()));
        const FileDescriptor own(*folder);
        return writeInFolder(own.get(), QFile::encodeName(parts.last()), path, produce);
    }
    const QFileInfo info(path);
    if (info.isDir())
        return std::unexpected(FileError{path, QStringLiteral("Is a folder, not a file")});
    if (parent == ParentFolder::create && !QDir().mkpath(info.absolutePath()))
        return std::unexpected(FileError{info.absolutePath(), QStringLiteral("Could not create the folder")});

    // A link is written through to the file it names, as editors do; the link stays.
    const QString target = info.isSymLink() ? info.symLinkTarget() : info.absoluteFilePath();
    const QFileInfo targetInfo(target);
    if (targetInfo.isDir())
        return std::unexpected(FileError{path, QStringLiteral("Is a folder, not a file")});
    const FileDescriptor folder(
        ::open(QFile::encodeName(targetInfo.absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() < 0)
        return std::unexpected(errnoError(path, errno));
    return writeInFolder(folder.get(), QFile::encodeName(targetInfo.fileName()), path, produce);
}

std::optional<QString> AtomicFile::partialTarget(QStringView fileName)
{
    if (!fileName.startsWith(u'.'))
        return std::nullopt;
    const qsizetype mark = fileName.lastIndexOf(kPartialMark);
    if (mark <= 1)
        return std::nullopt;
    // The tag is a 64-bit number in base 36: exactly thirteen of [0-9a-z].
    const QStringView suffix = fileName.mid(mark + kPartialMark.size());
    if (suffix.size() != kTagDigits)
        return std::nullopt;
    for (const QChar c : suffix)
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z')))
            return std::nullopt;
    return fileName.mid(1, mark - 1).toString();
}

int AtomicFile::removeStalePartials(const QString& folder, const std::function<bool(QStringView)>& isOwnTarget)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    const int removed = removeStalePartialsAt(fd, isOwnTarget);
    ::close(fd);
    return removed;
}

int AtomicFile::removeStalePartialsAt(int folder, const std::function<bool(QStringView)>& isOwnTarget)
{
    // The listing reads its own descriptor of the folder; every look and removal
    // goes by name relative to `folder`, so nothing is reached through a link.
    const int listing = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing < 0)
        return 0;
    DIR* dir = ::fdopendir(listing);
    if (!dir) {
        ::close(listing);
        return 0;
    }
    QList<QByteArray> candidates;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        const auto target = partialTarget(QFile::decodeName(name));
        if (target && isOwnTarget(*target))
            candidates.append(name);
    }
    ::closedir(dir);
    int removed = 0;
    for (const QByteArray& name : std::as_const(candidates)) {
        // Not following links, and never blocking on a pipe someone put there.
        const int fd = ::openat(folder, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat opened { };
        struct stat named { };
        // A writer that still holds the lock is alive; one that finished has
        // renamed the file away, so the name no longer leads to this file.
        if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0
            && ::fstatat(folder, name.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_ino == opened.st_ino
            && named.st_dev == opened.st_dev && ::unlinkat(folder, name.constData(), 0) == 0)
            ++removed;
        ::close(fd);
    }
    return removed;
}

std::expected<void, FileError> AtomicFile::writeJson(const QString& path, const Json& value, JsonStyle style,
                                                     ParentFolder parent)
{
    return writeInPieces(
        path,
        [&](const std::function<bool(QByteArrayView)>& write) -> std::optional<QString> {
            if (auto encoded = encodeJsonInPieces(value, style, write); !encoded)
                return QStringLiteral("Could not encode JSON: ") + encoded.error().message();
            return std::nullopt;
        },
        parent);
}

} // namespace oryn
