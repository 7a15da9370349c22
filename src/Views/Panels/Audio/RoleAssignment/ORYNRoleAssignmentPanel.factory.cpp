/*
 * Attaches the function that creates the role assignment panel, with its store, folder chooser and
 * a writer that starts a WAV stems export and reports the outcome as status messages.
 */
#include "Views/Panels/Audio/RoleAssignment/ORYNRoleAssignmentPanel.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "Core/Store/Audio/RoleAssignmentStore.h"
#include "Core/Store/EditorStore.h"
#include "Export/StemsExportRun.h"

ORYN_PANEL_FACTORY(ORYNRoleAssignmentPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showRoleAssignmentPanel"), [](const PanelContext& c) -> QWidget* {
        // The pieces are taken out of the context so that the writer does not hold on to c. The
        // editor store and job registry are captured by reference and must outlive the panel.
        EditorStore& store = c.store;
        JobRegistry& jobs = c.jobs;
        const auto apply = c.apply;
        QObject* session = c.session;
        auto write = [&store, &jobs, apply, session](const Timeline& regrouped, const QList<AudioStem>& stems,
                                                     const QString& folder) {
            StemsExportReport report;
            report.guard = session;
            const auto say = [apply](const QString& message, WorkspaceActionTone tone) {
                // The context is fetched for each message, and the message is dropped if it has no
                // showStatus.
                if (const PanelApplyContext context = apply(); context.showStatus)
                    context.showStatus(message, tone);
            };
            report.reportDone = [say](const QString& message) { say(message, WorkspaceActionTone::success); };
            report.reportFailures = [say](const QString& message) { say(message, WorkspaceActionTone::warning); };
            // Does nothing, so the export leaves this panel open.
            report.closePanel = [] {};
            StemsExportRun::startWith(store, jobs, report, regrouped, stems, StemFormat::wav, folder);
        };
        return new ORYNRoleAssignmentPanel(std::make_unique<RoleAssignmentStore>(store), platformMediaPathChooser(),
                                           write);
    });
}
