#pragma once

#include "Core/Models/Project/Project.h"
#include "Platform/Foundation/FileError.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <expected>
#include <memory>
#include <optional>

namespace oryn {

/// A package's nle_project.json as the check before an open decoded it, handed on
/// to the editor the open leads to, so that opening a project decodes its document
/// once. It stands for the file only while the file holds what was read: a save
/// still queued by a window closed just before may replace the file between the
/// check and the editor's load; the load takes the decoded document only while the
/// file still holds it (see `isCurrent`); otherwise it reads the file again.
///
/// "The file still holds it" is a matter of content only. Sync tools, indexers,
/// backups and `touch` change a file's times, mode, owner, extended attributes and
/// link count without changing a byte, and none of that is a change of the
/// document. The identity keeps the hash of the bytes read (or written), which
/// decides; the file's place and times are kept beside it only as a cheap look that
/// can tell "certainly untouched" (same device, inode, size and times of change)
/// and never, by itself, "changed".
struct CheckedProjectDocument {
    struct Identity {
        quint64 device = 0;
        quint64 inode = 0;
        /// -1: the look at the file is not to be trusted (the file changed while it
        /// was read), so only the content hash can say it is unchanged.
        qint64 size = -1;
        qint64 modifiedNs = 0;
        qint64 changedNs = 0;
        /// The hash of the bytes (hashOf); empty when they are not known, and then
        /// only the look above can match.
        QByteArray contentHash;
        bool operator==(const Identity&) const = default;
    };

    Project project;
    Identity identity;

    /// Reads and decodes the package's document as ProjectPackageStore::readProject
    /// does, noting the identity of the bytes it decoded.
    static std::expected<std::shared_ptr<CheckedProjectDocument>, FileError> read(const QString& packagePath);

    /// The file at `documentPath` as a look at it gives it now (no content hash);
    /// none when it is not there.
    static std::optional<Identity> identityOf(const QString& documentPath);
    /// The same look, with `contentHash` as the hash of the bytes the caller has just
    /// written there.
    static std::optional<Identity> identityOf(const QString& documentPath, const QByteArray& contentHash);

    /// The content hash identities keep of a document's bytes.
    static QByteArray hashOf(QByteArrayView bytes);

    /// Whether the file at `documentPath` holds the bytes `seen` was taken of: true
    /// at once when the look finds it untouched, else when its bytes hash to
    /// `seen.contentHash`. False when the file is not there or does not read.
    static bool holdsContentOf(const QString& documentPath, const Identity& seen);

    /// Whether the file at `documentPath` still holds what this document was read from.
    bool isCurrent(const QString& documentPath) const;
};

} // namespace oryn
