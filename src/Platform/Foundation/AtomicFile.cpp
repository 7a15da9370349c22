#include "Platform/Foundation/AtomicFile.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace oryn {

std::expected<void, FileError> AtomicFile::write(const QString& path, QByteArrayView bytes, ParentFolder parent)
{
    if (path.isEmpty())
        return std::unexpected(FileError{path, QStringLiteral("No file name given")});
    const QFileInfo info(path);
    if (info.isDir())
        return std::unexpected(FileError{path, QStringLiteral("Is a folder, not a file")});
    if (parent == ParentFolder::create && !QDir().mkpath(info.absolutePath()))
        return std::unexpected(FileError{info.absolutePath(), QStringLiteral("Could not create the folder")});

    QSaveFile file(path);
    // Writing in place would lose the old file on a failure half-way through.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly))
        return std::unexpected(FileError{path, file.errorString()});
    if (file.write(bytes.data(), bytes.size()) != bytes.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return std::unexpected(FileError{path, reason});
    }
    if (!file.commit())
        return std::unexpected(FileError{path, file.errorString()});
    return {};
}

std::expected<void, FileError> AtomicFile::writeJson(const QString& path, const Json& value, JsonStyle style,
                                                     ParentFolder parent)
{
    const auto encoded = encodeJson(value, style);
    if (!encoded)
        return std::unexpected(FileError{path, QStringLiteral("Could not encode JSON: ") + encoded.error().message()});
    return write(path, *encoded, parent);
}

} // namespace oryn
