#pragma once

#include <QString>
#include <QStringView>

#include <optional>

namespace oryn {

/// The last path component of an untrusted name (from a hand-off bundle, a drop,
/// a document), for building a path inside a folder the application owns.
/// Both "/" and "\" separate components, so "clips/a.mov" and "C:\media\a.mov"
/// give "a.mov". None when nothing usable is left: "", ".", "..", a trailing
/// separator, or a NUL character anywhere.
std::optional<QString> safeFileName(QStringView name);

/// Whether `text` holds a NUL or any other control character (C0, DEL, C1), which
/// no name that becomes a file name or is shown in a list may carry.
bool hasControlCharacter(QStringView text);

/// Whether `path` is `folder` itself or lies inside it, comparing canonical
/// paths (symbolic links resolved). Paths that do not exist are compared by
/// their cleaned absolute form.
bool isSameOrInside(const QString& path, const QString& folder);

/// The canonical path when the file exists, else the cleaned absolute path.
QString canonicalOrCleanPath(const QString& path);

/// Whether `a` and `b` lead to one existing file: the same device and inode once
/// links are followed, so a symbolic link, a hard link or a name in other letter
/// case on a file system that ignores case all count.
bool isSameExistingFile(const QString& a, const QString& b);

/// The first component of `path` below `root` (each folder on the way down, then
/// the file itself) that is a symbolic link; none when every component that exists
/// is a real folder or file; `path` itself when it is not below `root`. `root`
/// itself may be a link. A writer that must stay
/// inside `root` refuses a path for which this is not none.
std::optional<QString> linkBelow(const QString& root, const QString& path);

} // namespace oryn
