/*
 * Attaches the function that builds the Export Readiness panel, under the name its descriptor
 * declares as slot. A call makes a new store from the editor store, the jobs and a metadata
 * reader, then gives it to a new panel along with an export callback. When invoked, that callback
 * asks for a current apply context and runs the exportProject step through it.
 */
#include "Views/Panels/Export/ExportReadiness/ORYNExportReadinessPanel.h"
#include "Actions/Apply/PanelApplyContext.h"
#include "Actions/Handlers/StatusCallbacks.h"
#include "Actions/Registry/MacroCommandSource.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "Core/Models/Workspace/MacroStep.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/Notes/ProjectInfoStore.h"
#include "Export/ExportReadinessStore.h"

#include <QPointer>

// The checks read the production's metadata from the open package at each run;
// "Export Now" runs the editor's export command, then the panel closes.
ORYN_PANEL_FACTORY(ORYNExportReadinessPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showExportReadinessPanel"), [](const PanelContext& c) -> QWidget* {
        EditorStore* store = &c.store;
        auto metadata = [store] { return ProjectInfoStore::storedMetadata(*store); };
        auto* readiness = new ExportReadinessStore(c.store, &c.jobs, metadata);
        QPointer<MacroCommandSource> macros = c.macroCommands;
        const auto apply = c.apply;
        // This callback outlives the factory call, so it holds copies instead of the context
        // reference; the QPointer turns null if the macro source is destroyed first.
        return new ORYNExportReadinessPanel(readiness, [macros, apply] {
            if (!apply)
                return;
            const PanelApplyContext context = apply();
            StatusCallbacks::exportFromReadiness(context, [macros, context] {
                MacroStep step;
                step.actionName = QStringLiteral("exportProject");
                // A vanished macro source becomes the same kind of error as a failed run, so both
                // are reported by the one check below.
                const auto ran = macros ? macros->run(step)
                                        : std::expected<void, QString>(
                                            std::unexpected(QStringLiteral("Export is not available right now.")));
                if (!ran && context.showStatus)
                    context.showStatus(ran.error(), WorkspaceActionTone::blocked);
            });
        });
    });
}
