#include "App/Editor/FloatingPanels/StemsExportHandler.h"

#include "App/Editor/EditorSession.h"
#include "App/Editor/FloatingPanels/FloatingPanelFlags.h"
#include "Export/StemsExportRun.h"

namespace oryn {

QFuture<void> handleStemsExport(EditorSession& session, const QList<AudioStem>& stems, StemFormat format,
                                const QString& outputDir)
{
    StemsExportReport report;
    report.guard = &session;
    report.reportDone = [&session](const QString& message) {
        session.showStatus(message, WorkspaceActionTone::success);
    };
    report.reportFailures = [&session](const QString& message) {
        session.showStatus(message, WorkspaceActionTone::warning);
    };
    report.closePanel = [&session] {
        FloatingPanelFlags::setOpen(session, QStringLiteral("showStemsExporter"), false, std::nullopt);
    };
    return StemsExportRun::start(session.store(), session.jobs(), report, stems, format, outputDir);
}

} // namespace oryn
