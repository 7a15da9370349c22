#pragma once

#include "Platform/Foundation/FileError.h"

#include <QString>

#include <expected>

namespace oryn {

/// Moves files and folders to the user's trash in the freedesktop.org Trash
/// layout, so the file manager can restore them:
///
///     <trash>/files/<name>              the item itself, moved (never copied)
///     <trash>/info/<name>.trashinfo     [Trash Info] Path=… DeletionDate=…
///
/// The home trash is "Trash" in the user's data folder (the parent of the
/// application folder, so tests that move the application folder move it too).
/// An item on another file system goes to that volume's "<top>/.Trash-<uid>",
/// but only when that is a real folder owned by the user and closed to others
/// (a planted link or a shared folder is refused with an error).
/// Names are made unique ("Film.orynproj", "Film.orynproj 2", …) by creating the
/// info file exclusively first.
class Trash {
public:
    /// Moves `path` (a file, folder or link; a link is moved, not followed).
    static std::expected<QString, FileError> moveToTrash(const QString& path);

    /// The home trash folder.
    static std::expected<QString, FileError> homeTrashFolder();
};

} // namespace oryn
