#include "Views/Panels/Export/StemsExport/ORYNStemsExportPanel.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "Core/Store/EditorStore.h"
#include "Export/StemsExportPanelModel.h"
#include "Export/StemsExportRun.h"

ORYN_PANEL_FACTORY(ORYNStemsExportPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showStemsExporter"), [](const PanelContext& c) -> QWidget* {
        EditorStore* store = &c.store;
        JobRegistry* jobs = &c.jobs;
        StemsExportReport report;
        report.guard = c.session;
        const auto apply = c.apply;
        report.reportDone = [apply](const QString& message) {
            apply().showStatus(message, WorkspaceActionTone::success);
        };
        report.reportFailures = [apply](const QString& message) {
            apply().showStatus(message, WorkspaceActionTone::warning);
        };
        report.closePanel = c.close;
        auto* panel = new ORYNStemsExportPanel(
            store->currentTimeline(), c.close,
            [store, jobs, report](const QList<AudioStem>& stems, StemFormat format, const QString& outputDir) {
                StemsExportRun::start(*store, *jobs, report, stems, format, outputDir);
            });
        // The panel follows the timeline the editor shows and its edits; a video
        // clip whose file has sound is heard in its role's stem, and a clip that
        // nests a timeline in the stems of the clips it plays.
        panel->model().follow(*store);
        return panel;
    });
}
