#include "Platform/Foundation/PartialFile.h"

#include "Platform/Foundation/FileNameBytes.h"

#include <QDir>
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

QString PartialFile::suffixWithExtension(const QString& finalPath, QStringView suffix)
{
    const QString extension = QFileInfo(finalPath).suffix();
    return extension.isEmpty() ? suffix.toString() : suffix.toString() + u'.' + extension;
}

int PartialFile::removeLeftovers(const QString& finalPath, QStringView suffix)
{
    const QFileInfo info(finalPath);
    const QString folder = info.absolutePath();
    const qsizetype limit = FileNameBytes::maxIn(folder);
    // The tag is eight hexadecimal digits, so the tail's length is fixed; the final
    // name is shortened exactly as create() shortens it.
    const qsizetype tailLength = 1 + 8 + 1 + suffix.size();
    const qsizetype room = limit - 1 - QFile::encodeName(QString(tailLength, u'x')).size();
    if (room < 1)
        return 0;
    const QString head = QStringLiteral(".") + FileNameBytes::fitted(info.fileName(), room) + u'.';
    const QString tail = u'.' + suffix.toString();
    int removed = 0;
    const QDir dir(folder);
    for (const QFileInfo& entry : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
        const QString name = entry.fileName();
        if (name.size() != head.size() + 8 + tail.size() || !name.startsWith(head) || !name.endsWith(tail))
            continue;
        bool hex = true;
        for (QChar c : QStringView(name).mid(head.size(), 8))
            hex = hex && ((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f'));
        if (!hex || entry.isSymLink() || !entry.isFile())
            continue;
        if (QFile::remove(entry.absoluteFilePath()))
            ++removed;
    }
    return removed;
}

} // namespace oryn
