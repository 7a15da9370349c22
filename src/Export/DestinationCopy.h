#pragma once

#include <QByteArray>
#include <QString>

#include <atomic>
#include <expected>

namespace oryn {

/// What one copy of a finished file to an output destination came to.
struct DestinationCopyResult {
    QString jobName;
    QString destinationName;
    /// The copy's path when it was made and verified.
    QString copiedPath;
    /// The SHA-256 both files share, in hexadecimal; empty when the copy failed.
    QString checksum;
    /// Why there is no copy; empty when there is.
    QString error;

    bool operator==(const DestinationCopyResult&) const = default;
};

/// Copies finished files to destination folders and proves the copy right.
namespace DestinationCopy {

/// The SHA-256 of a regular file, read in pieces; empty when it cannot be read
/// or `cancel` was set meanwhile.
QByteArray sha256(const QString& path, const std::atomic<bool>* cancel = nullptr);

/// Copies `source` into `folder` under its own name (numbered when taken): first
/// under a temporary name, then, once both files digest alike, moved to that
/// name. A copy that differs, a full disk or a cancel leaves nothing in `folder`.
/// Returns the copy's path and the digest. Blocks: call it on a pool thread.
std::expected<std::pair<QString, QByteArray>, QString> copyVerified(const QString& source, const QString& folder,
                                                                    const std::atomic<bool>* cancel = nullptr);

} // namespace DestinationCopy

} // namespace oryn
