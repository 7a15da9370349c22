#pragma once

#include "Core/Models/Project/Project.h"
#include "Platform/Foundation/FileError.h"

#include <QString>

#include <expected>
#include <memory>
#include <optional>

namespace oryn {

/// A package's nle_project.json as the check before an open decoded it, handed on
/// to the editor the open leads to, so that opening a project decodes its document
/// once. It stands for the file only while the file is the one that was read: a
/// save still queued by a window closed just before may replace the file between
/// the check and the editor's load. The file's identity (device, inode, size and
/// times of change) is noted before the read, and the load takes the decoded
/// document only while the file still has it (see `isCurrent`); otherwise it reads
/// the file again.
struct CheckedProjectDocument {
    struct Identity {
        quint64 device = 0;
        quint64 inode = 0;
        qint64 size = -1;
        qint64 modifiedNs = 0;
        qint64 changedNs = 0;
        bool operator==(const Identity&) const = default;
    };

    Project project;
    Identity identity;

    /// Reads and decodes the package's document as ProjectPackageStore::readProject does.
    static std::expected<std::shared_ptr<CheckedProjectDocument>, FileError> read(const QString& packagePath);

    /// The identity of the file at `documentPath` now; none when it is not there.
    static std::optional<Identity> identityOf(const QString& documentPath);

    /// Whether the file at `documentPath` is still the one this document was read from.
    bool isCurrent(const QString& documentPath) const;
};

} // namespace oryn
