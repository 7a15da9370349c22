#pragma once

#include <QString>

namespace oryn {

/// Where the package of each open project lies, by project id: the editor records
/// it when a project opens, and the history panels (backups beside the project,
/// snapshots and checkpoints in its metadata) read it. Main thread only.
class OpenProjectPackages {
public:
    static void set(const QString& projectID, const QString& packagePath);
    /// Empty for a project that is not open or has no package.
    static QString path(const QString& projectID);
};

} // namespace oryn
