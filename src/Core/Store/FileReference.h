#pragma once

#include "Platform/Foundation/FileError.h"

#include <QByteArray>
#include <QString>

#include <expected>
#include <optional>

namespace oryn {

/// A remembered file: where it was and which file it was (device and inode, size
/// and modification time). It finds the file again at its path, or after a rename
/// inside the same folder, and says when what it finds has changed.
///
/// The encoded form is opaque to the rest of the system (stored by the media
/// relink store, one per located asset).
struct FileReference {
    QString path;
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modifiedNs = 0;

    bool operator==(const FileReference&) const = default;

    /// A reference to the file (or folder) at `path`; fails when it cannot be examined.
    static std::expected<FileReference, FileError> make(const QString& path);

    QByteArray toData() const;
    static std::optional<FileReference> fromData(const QByteArray& data);

    struct Resolution {
        QString path;
        /// The file moved or changed since the reference was made; a fresh
        /// reference should replace this one.
        bool stale = false;
    };
    /// Finds the file: at its path (same inode, or a replacement of it there), or
    /// by inode among its old folder's entries. Fails when neither finds it.
    std::expected<Resolution, FileError> resolve() const;
};

} // namespace oryn
