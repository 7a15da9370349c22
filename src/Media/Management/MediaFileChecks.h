#pragma once

#include <QString>

#include <optional>

namespace oryn {

/// Why a project's media file cannot be used where the project says it is.
enum class MediaFileState { present, missing, driveOffline, permissionDenied };

/// Checks on media paths that come from project documents or from the user.
namespace MediaFileChecks {

/// `path` with a leading "~" turned into `home` ("~" alone or "~/…"; "~user" stays).
QString expandTilde(const QString& path, const QString& home);

/// Where the file at `path` (already expanded) stands: there, gone, under a
/// removable-volume mount point that is not mounted ("/Volumes/…", "/media/…",
/// "/run/media/…", "/mnt/…"), or there but not readable. Never opens the file.
MediaFileState state(const QString& path);

/// Why `path` cannot replace a missing file, or none when it can: it must be a
/// regular file (no folder, FIFO or device) that the media probe opens.
std::optional<QString> relinkTargetProblem(const QString& path);

} // namespace MediaFileChecks

} // namespace oryn
