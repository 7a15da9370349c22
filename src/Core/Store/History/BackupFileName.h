#pragma once

#include <QDateTime>
#include <QString>

namespace oryn {

/// Names of backup files and folders.
namespace BackupFileName {

/// The file name of a backup: the project name, "_", the UTC time with whole
/// seconds and "Z", and ".timeline.json" (".timeline.json.gz" compressed), with
/// every ":" written as "-":
///
///     Demo, 2026-03-01 14:05:09 UTC      Demo_2026-03-01T14-05-09Z.timeline.json
///     A:B                                A-B_2026-03-01T14-05-09Z.timeline.json
///     "" or "../x" or "a/b"              Untitled_…, x_…, a-b_…
///
/// `attempt` above 1 names a second backup within the same second:
/// Demo_2026-03-01T14-05-09Z-2.timeline.json. Path separators and control
/// characters never reach the name.
QString make(const QString& projectName, const QDateTime& time, bool compressed, int attempt = 1);

/// The folder "Next to Project" backups go to, beside the package: "<name> Backups",
/// the name cleaned as in make().
QString sidecarFolderName(const QString& projectName);

/// Whether `fileName` has the form make() gives (so the store may read or delete it).
bool isBackupFile(const QString& fileName);

} // namespace BackupFileName
} // namespace oryn
