#pragma once

#include "Platform/Foundation/FileError.h"

#include <QString>
#include <QStringView>

#include <expected>

namespace oryn {

/// The per-user folders the application keeps its files in, following the XDG
/// base directories:
///
///     applicationSupport()   $XDG_DATA_HOME/ORYN   (~/.local/share/ORYN)
///     projects()             <videos folder>/ORYN Projects
///     libraries()            <videos folder>/ORYN Libraries
///     caches()               $XDG_CACHE_HOME/ORYN  (~/.cache/ORYN)
///
/// applicationSupport() is already the application's own folder: what lives in
/// "ORYN/undo" under the user's application-support folder is
/// `applicationSupport(u"undo")` here.
///
/// New projects go to the user's videos folder (XDG_VIDEOS_DIR, usually ~/Videos),
/// the natural home of a video editor's projects; the home folder stands in when
/// the user has none.
///
/// Every accessor creates the folder with any missing intermediate folders and
/// returns its absolute path, or the reason it could not. Safe from any thread.
class StandardLocations {
public:
    /// `subfolder` is a relative path such as "recovery/<project id>"; absolute
    /// paths and "." or ".." components are refused, so it cannot leave the folder.
    static std::expected<QString, FileError> applicationSupport(QStringView subfolder = {});
    /// The path applicationSupport() gives, without creating anything: for work that
    /// creates the folder later, off a thread that must not wait for the disk.
    static std::expected<QString, FileError> applicationSupportPath(QStringView subfolder = {});
    static std::expected<QString, FileError> projects();
    static std::expected<QString, FileError> libraries();
    static std::expected<QString, FileError> caches(QStringView subfolder = {});

    /// Puts all three folders under `root` (as root + "/data/ORYN",
    /// root + "/Videos/ORYN Projects" (and "/Videos/ORYN Libraries") and root + "/cache/ORYN"), so tests never
    /// touch the user's folders. An empty root restores the real locations.
    static void setOverrideRoot(const QString& root);
    static QString overrideRoot();
};

} // namespace oryn
