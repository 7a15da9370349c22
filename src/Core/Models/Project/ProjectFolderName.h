#pragma once

#include <QString>

#include <optional>

namespace oryn {

/// A project's name becomes the name of its package folder. A name that could climb
/// out of the chosen folder, hide the package or smuggle control characters into file
/// names is refused with a sentence saying why; none when the (trimmed) name is fine.
std::optional<QString> projectFolderNameProblem(const QString& name);

/// The same rule as a repair, for names that arrive from files rather than from the
/// user: separators and control characters become "-", leading dots go; an empty
/// result becomes "Untitled Project".
QString safeProjectFolderName(const QString& name);

} // namespace oryn
