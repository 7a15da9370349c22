#pragma once

#include <QString>

namespace oryn {

/// The open project as the backup store sees it: whose backups are listed and
/// may be restored, what files are named after and where "Next to Project" is.
struct BackupProject {
    QString id;
    QString name;
    /// The project package's folder; empty for a project that has no package yet.
    QString packagePath;

    bool operator==(const BackupProject&) const = default;
};

} // namespace oryn
