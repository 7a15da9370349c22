#pragma once

#include "Core/Store/History/BackupRequest.h"

class QObject;

namespace oryn {

class EditorSession;

/// The editor's side of automatic backups: tells the backup store where the open
/// project's package is, lets the timed triggers read the open project and backs
/// up after each save when the configuration asks for it. Export calls
/// ProjectBackupStore::noteExportStarting with backupRequestFor() itself.
namespace ProjectBackupTriggers {

/// The open project, its current timeline and its media, as a manual backup of it.
BackupRequest backupRequestFor(const EditorSession& session);
/// Connects the session's open and save to the shared backup store while `context` lives.
void connect(EditorSession& session, QObject* context);

} // namespace ProjectBackupTriggers
} // namespace oryn
