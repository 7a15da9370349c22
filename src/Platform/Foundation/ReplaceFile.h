#pragma once

#include "Platform/Foundation/FileError.h"

#include <QString>

#include <expected>

namespace oryn {

/// Moves the finished file (or folder) `source` to `destination` in one step,
/// replacing a file that is there: a reader sees the old file or the new one, never
/// a mix, and a failed move leaves both where they were. Both must be on one file
/// system (write the new file next to its destination). A folder at `destination`
/// is never replaced. The error names the destination.
std::expected<void, FileError> replaceFile(const QString& source, const QString& destination);

} // namespace oryn
