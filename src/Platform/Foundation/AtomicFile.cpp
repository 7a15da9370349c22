#include "Platform/Foundation/AtomicFile.h"

#include "Platform/Foundation/FileNameBytes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace oryn {

namespace {

FileError errnoError(const QString& path, int error)
{
    if (error == ENOSPC || error == EDQUOT)
        return FileError{path, QStringLiteral("The disk is full; the file was not changed")};
    return FileError{path, QString::fromLocal8Bit(std::strerror(error))};
}

} // namespace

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
    const QByteArray finalName = QFile::encodeName(target);
    const QByteArray folder = QFile::encodeName(targetInfo.absolutePath());

    // The temporary file is created fresh (0666 less the umask, like any new file);
    // a replaced file keeps its permissions.
    // A name near the file system's limit keeps its length: the temporary name
    // shortens its copy of it instead (".", ".save-" and up to seven tag letters).
    const QString stem =
        FileNameBytes::fitted(targetInfo.fileName(), FileNameBytes::maxIn(targetInfo.absolutePath()) - 14);
    QByteArray temporary;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 16; ++attempt) {
        temporary = folder + "/." + QFile::encodeName(stem) + ".save-"
            + QByteArray::number(QRandomGenerator::global()->generate(), 36);
        fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            return std::unexpected(errnoError(path, errno));
    }
    if (fd < 0)
        return std::unexpected(errnoError(path, EEXIST));

    const auto fail = [&](int error) {
        if (fd >= 0)
            ::close(fd);
        ::unlink(temporary.constData());
        return std::unexpected(errnoError(path, error));
    };
    struct stat existing { };
    if (::stat(finalName.constData(), &existing) == 0 && S_ISREG(existing.st_mode))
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
        ::close(fd);
        fd = -1;
        ::unlink(temporary.constData());
        return std::unexpected(FileError{path, *unproduced});
    }
    if (::fsync(fd) != 0 && errno != EINVAL)
        return fail(errno);
    const int closed = ::close(fd);
    fd = -1;
    if (closed != 0 && errno != EINTR)
        return fail(errno);
    if (::rename(temporary.constData(), finalName.constData()) != 0)
        return fail(errno);
    // Make the rename itself durable; a file system that cannot sync a folder is fine.
    if (const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        (void)::fsync(dir);
        ::close(dir);
    }
    return {};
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
