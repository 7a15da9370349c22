#include "Views/Panels/Export/ExportReadiness/ORYNExportReadinessPanel.h"
#include "Core/Models/MacroStep.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/Notes/ProjectInfoStore.h"
#include "Export/ExportReadinessStore.h"
#include "Panels/MacroCommandSource.h"
#include "Panels/PanelApplyContext.h"
#include "Panels/PanelContext.h"
#include "Panels/PanelRegistry.h"
#include "Panels/StatusCallbacks.h"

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
        return new ORYNExportReadinessPanel(readiness, [macros, apply] {
            if (!apply)
                return;
            const PanelApplyContext context = apply();
            StatusCallbacks::exportFromReadiness(context, [macros, context] {
                MacroStep step;
                step.actionName = QStringLiteral("exportProject");
                const auto ran = macros ? macros->run(step)
                                        : std::expected<void, QString>(
                                            std::unexpected(QStringLiteral("Export is not available right now.")));
                if (!ran && context.showStatus)
                    context.showStatus(ran.error(), WorkspaceActionTone::blocked);
            });
        });
    });
}
