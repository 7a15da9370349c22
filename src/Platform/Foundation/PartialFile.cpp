#include "Platform/Foundation/PartialFile.h"

#include "Platform/Foundation/FileNameBytes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <unistd.h>
#include <utility>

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

namespace {

/// The fixed head and tail of the names create(finalPath, suffix) makes, around
/// the tag; none when the folder takes no such names.
std::optional<std::pair<QString, QString>> nameForm(const QFileInfo& info, QStringView suffix)
{
    const qsizetype limit = FileNameBytes::maxIn(info.absolutePath());
    // The tag is eight hexadecimal digits, so the tail's length is fixed; the final
    // name is shortened exactly as create() shortens it.
    const qsizetype tailLength = 1 + 8 + 1 + suffix.size();
    const qsizetype room = limit - 1 - QFile::encodeName(QString(tailLength, u'x')).size();
    if (room < 1)
        return std::nullopt;
    return std::pair{QStringLiteral(".") + FileNameBytes::fitted(info.fileName(), room) + u'.',
                     u'.' + suffix.toString()};
}

bool hasForm(const QString& name, const std::pair<QString, QString>& form)
{
    const auto& [head, tail] = form;
    if (name.size() != head.size() + 8 + tail.size() || !name.startsWith(head) || !name.endsWith(tail))
        return false;
    bool hex = true;
    for (QChar c : QStringView(name).mid(head.size(), 8))
        hex = hex && ((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f'));
    return hex;
}

} // namespace

bool PartialFile::isNamedFor(const QString& partialPath, const QString& finalPath, QStringView suffix)
{
    const QFileInfo partial(partialPath);
    const QFileInfo target(finalPath);
    if (QDir::cleanPath(partial.absolutePath()) != QDir::cleanPath(target.absolutePath()))
        return false;
    const auto form = nameForm(target, suffix);
    return form && hasForm(partial.fileName(), *form);
}

int PartialFile::removeLeftovers(const QString& finalPath, QStringView suffix)
{
    const QFileInfo info(finalPath);
    const auto form = nameForm(info, suffix);
    if (!form)
        return 0;
    int removed = 0;
    const QDir dir(info.absolutePath());
    for (const QFileInfo& entry : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (!hasForm(entry.fileName(), *form) || entry.isSymLink() || !entry.isFile())
            continue;
        if (QFile::remove(entry.absoluteFilePath()))
            ++removed;
    }
    return removed;
}

} // namespace oryn
