#pragma once

#include "Core/Models/PersistedKeys.h"
#include "Platform/Foundation/FileError.h"

#include <QString>
#include <QUuid>

#include <expected>
#include <optional>

namespace oryn {

/// Where the application keeps its own files, and which project is active.
///
///     application folder   <application support>/ORYN
///     projects root        <application folder>/projects
///     per-project folder   <projects root>/<UPPER-CASE UUID>   (created on demand)
///     legacy project file  <application folder>/project.json
///
/// The active project is an id and, for a package, its folder. Both are kept in
/// process-wide values that start, on first use, from the user defaults keys
/// "oryn.activeProjectID" and "oryn.activeProjectPackagePath"; a launch argument
/// pair such as `-oryn.activeProjectID <uuid>` presets them for one process
/// (see applyLaunchArgumentDefaults). The defaults are UserDefaults::shared().
class AppProjectStore {
public:
    static constexpr const char* kActiveProjectIDKey = PersistedKeys::kActiveProjectID;
    static constexpr const char* kActiveProjectPackagePathKey = PersistedKeys::kActiveProjectPackagePath;

    /// The application folder. Fails when the per-user folder cannot be found or made.
    static std::expected<QString, FileError> applicationSupportDirectoryURL();
    /// The parent of the per-project folders; created (with parents) when `create` is true.
    static std::expected<QString, FileError> projectsRootDirectoryURL(bool create);
    /// The folder of a project that is not a package; created when `create` is true.
    static std::expected<QString, FileError> projectDirectoryURL(const QUuid& id, bool create);

    /// The `project.json` for a project: the active package's while one is active
    /// (whatever id is given), else the legacy file when no id is given (nothing
    /// created), else the per-project folder's, creating that folder.
    static std::expected<QString, FileError> projectFileURL(const std::optional<QUuid>& id);

    /// The active project id, or none. Never fails.
    static std::optional<QUuid> activeProjectID();
    /// Records the active project and its package folder (either may be none,
    /// which removes its defaults key). Never fails; the defaults' worker writes
    /// the keys, so this returns without waiting for the disk.
    static void setActiveProject(const std::optional<QUuid>& id, const std::optional<QString>& packagePath);

    /// The active package folder, or none. Never fails.
    static std::optional<QString> activePackagePath();
    /// Makes a project active for this process only: the defaults keep naming the
    /// user's project (a check's scratch project, put back when the check ends).
    static void setActiveProjectForThisProcess(const std::optional<QUuid>& id,
                                               const std::optional<QString>& packagePath);
    /// Forgets the process-wide values so the next use starts from the defaults
    /// again, as at process start. For tests.
    static void resetProcessStateForTesting();
};

} // namespace oryn
