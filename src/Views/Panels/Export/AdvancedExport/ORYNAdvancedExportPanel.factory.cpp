/*
 * Creates the panel on request and supplies its two callbacks: a save dialog for the output path,
 * and a status message whose tone follows the result.
 */
#include "Views/Panels/Export/AdvancedExport/ORYNAdvancedExportPanel.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "Platform/Foundation/ProposedFileName.h"

#include <QFileDialog>

ORYN_PANEL_FACTORY(ORYNAdvancedExportPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showAdvancedExportPanel"), [](const PanelContext& c) -> QWidget* {
        // Copied out of the context because the report callback lives on in the panel after this
        // call returns.
        const auto apply = c.apply;
        return new ORYNAdvancedExportPanel(
            c.store, c.jobs,
            [](const QString& suggested) -> std::optional<QString> {
                // A cancelled dialog returns an empty path, passed on as no choice.
                const QString path =
                    QFileDialog::getSaveFileName(nullptr, QStringLiteral("Export"), ProposedFileName::of(suggested));
                return path.isEmpty() ? std::nullopt : std::optional<QString>(path);
            },
            [apply](const QString& message, bool ok) {
                apply().showStatus(message, ok ? WorkspaceActionTone::success : WorkspaceActionTone::blocked);
            });
    });
}
