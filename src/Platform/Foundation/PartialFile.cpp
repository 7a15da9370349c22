#include "Platform/Foundation/PartialFile.h"

#include "Platform/Foundation/FileNameBytes.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace oryn {

std::expected<QString, FileError> PartialFile::create(const QString& finalPath, QStringView suffix)
{
    const QFileInfo info(finalPath);
    const QString folder = info.absolutePath();
    const qsizetype limit = FileNameBytes::maxIn(folder);
    int lastError = EEXIST;
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QString tag = QString::number(QRandomGenerator::global()->generate(), 16).rightJustified(8, u'0');
        const QString tail = u'.' + tag + u'.' + suffix.toString();
        const qsizetype room = limit - 1 - QFile::encodeName(tail).size();
        if (room < 1)
            return std::unexpected(FileError{finalPath, QStringLiteral("The folder takes no names this long")});
        const QString path = folder + QStringLiteral("/.") + FileNameBytes::fitted(info.fileName(), room) + tail;
        const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::close(fd);
            return path;
        }
        lastError = errno;
        if (lastError != EEXIST)
            break;
    }
    return std::unexpected(FileError{finalPath, QString::fromLocal8Bit(std::strerror(lastError))});
}

} // namespace oryn
