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

} // namespace oryn
