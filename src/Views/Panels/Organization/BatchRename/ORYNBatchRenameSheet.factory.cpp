/*
 * Builds the sheet with the store's media assets as they are at that moment.
 */
#include "Views/Panels/Organization/BatchRename/ORYNBatchRenameSheet.h"
#include "Actions/Handlers/TrimRenameHandlers.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "Core/Store/EditorStore.h"

ORYN_PANEL_FACTORY(ORYNBatchRenameSheet)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showBatchRenamePanel"), [](const PanelContext& c) -> QWidget* {
        return new ORYNBatchRenameSheet(
            c.store.mediaAssets(),
            [apply = c.apply](const QList<std::pair<QString, QString>>& names) {
                // `apply` is copied because this runs after the factory returns. It is called at
                // rename time, and without it the rename does nothing.
                if (apply)
                    TrimRenameHandlers::batchRename(apply(), names);
            },
            c.close);
    });
}
