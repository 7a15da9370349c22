#pragma once

#include "Export/ORYNStemsExporter.h"

#include <QFuture>
#include <QList>
#include <QString>

namespace oryn {

class EditorSession;

/// The window's answer to the stems panel's export: writes one file per given stem
/// into the folder, one after another off the main thread, then reports on it ("Exported
/// N stems to Folder." or, with failures, "Exported N stems; M failed." as a warning)
/// and closes the panel at once. Without a timeline it does nothing and the panel
/// stays open. Returns at once; the future ends after the report.
QFuture<void> handleStemsExport(EditorSession& session, const QList<AudioStem>& stems, StemFormat format,
                                const QString& outputDir);

} // namespace oryn
