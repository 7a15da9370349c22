#include "Platform/Foundation/ReplaceFile.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace oryn {

namespace {

// Makes the rename itself survive a power cut: the folder's entry is what changed.
void syncFolder(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

std::expected<void, FileError> replaceFile(const QString& source, const QString& destination)
{
    if (source.isEmpty() || destination.isEmpty())
        return std::unexpected(FileError{destination, QStringLiteral("No file name given")});
    const QFileInfo target(destination);
    if (target.isDir() && !target.isSymLink())
        return std::unexpected(FileError{destination, QStringLiteral("Is a folder, not a file")});
    if (std::rename(QFile::encodeName(source).constData(), QFile::encodeName(destination).constData()) != 0) {
        const int error = errno;
        return std::unexpected(FileError{destination, QString::fromLocal8Bit(std::strerror(error))});
    }
    syncFolder(target.absolutePath());
    return {};
}

} // namespace oryn
