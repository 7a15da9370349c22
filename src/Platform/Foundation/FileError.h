#pragma once

#include <QString>

namespace oryn {

/// A file-system failure with a readable message, e.g.
/// `/home/ann/ORYN/undo/commands.jsonl: No space left on device`.
struct FileError {
    /// The file or folder the operation was about.
    QString path;
    QString reason;

    /// The path and the reason, ready to show or log.
    QString message() const;
    bool operator==(const FileError&) const = default;
};

} // namespace oryn
