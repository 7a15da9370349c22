/*
 * Remembers a file by its path and its stat identity and finds it again later. make takes the
 * identity, toData and fromData carry it through JSON, and resolve compares it with what is on
 * disk at that moment. Each stat goes through identityOf, so stored and fresh numbers are formed
 * the same way and compare directly.
 */
#include "Core/Store/FileReference.h"

#include "Platform/Foundation/JsonCodec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace oryn {

namespace {

struct Identity {
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modifiedNs = 0;
};

// stat follows symbolic links, so a link has the identity of its target. `error` is written only
// on failure.
std::optional<Identity> identityOf(const QString& path, int* error = nullptr)
{
    struct stat st { };
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) {
        if (error)
            *error = errno;
        return std::nullopt;
    }
    // Seconds and nanoseconds become one count: 2 s and 5 ns give 2000000005. The cast comes
    // before the product so that it is computed in 64 bits.
    return Identity{static_cast<quint64>(st.st_dev), static_cast<quint64>(st.st_ino), static_cast<qint64>(st.st_size),
                    static_cast<qint64>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

} // namespace

std::expected<FileReference, FileError> FileReference::make(const QString& path)
{
    // Made absolute so that a later resolve does not depend on the working directory.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    int error = 0;
    const auto id = identityOf(absolute, &error);
    if (!id)
        return std::unexpected(FileError{absolute, QString::fromLocal8Bit(std::strerror(error))});
    return FileReference{absolute, id->device, id->inode, id->size, id->modifiedNs};
}

QByteArray FileReference::toData() const
{
    // Device and inode are unsigned 64-bit values: kept as decimal text so no
    // reader has to squeeze them into a signed JSON integer.
    Json object = Json::object();
    object["path"] = path.toStdString();
    object["device"] = std::to_string(device);
    object["inode"] = std::to_string(inode);
    object["size"] = size;
    object["modifiedNs"] = modifiedNs;
    return encodeJson(object).value_or(QByteArray());
}

std::optional<FileReference> FileReference::fromData(const QByteArray& data)
{
    const auto tree = parseJson(data);
    if (!tree || !tree->is_object())
        return std::nullopt;
    FileReference ref;
    QString device;
    QString inode;
    JsonObjectReader reader(*tree);
    reader.required("path", ref.path)
        .required("device", device)
        .required("inode", inode)
        .required("size", ref.size)
        .required("modifiedNs", ref.modifiedNs);
    bool deviceOk = false;
    bool inodeOk = false;
    ref.device = device.toULongLong(&deviceOk);
    ref.inode = inode.toULongLong(&inodeOk);
    // toULongLong gives 0 for text that is not a number, so the flags, not the values, tell a bad
    // field from a real 0.
    if (!reader.ok() || !deviceOk || !inodeOk || ref.path.isEmpty())
        return std::nullopt;
    return ref;
}

std::expected<FileReference::Resolution, FileError> FileReference::resolve() const
{
    if (const auto id = identityOf(path)) {
        const bool sameFile = id->device == device && id->inode == inode;
        // Whatever now stands at the path is accepted, another inode included; any difference in
        // the four numbers only marks it stale.
        const bool unchanged = sameFile && id->size == size && id->modifiedNs == modifiedNs;
        return Resolution{path, !unchanged};
    }
    // Renamed within its folder: look for the same inode there.
    const QFileInfo old(path);
    const QDir folder(old.path());
    if (folder.exists()) {
        // Hidden entries are listed too, since a rename can put a dot in front of the name.
        const auto names = folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        for (const QString& name : names) {
            const QString candidate = folder.filePath(name);
            const auto id = identityOf(candidate);
            // Inode numbers are unique only within one device, so both must match. Size and time
            // are left out: a file renamed and then edited is still found.
            if (id && id->device == device && id->inode == inode)
                return Resolution{candidate, true};
        }
    }
    return std::unexpected(FileError{path, QStringLiteral("The file could not be found")});
}

} // namespace oryn
