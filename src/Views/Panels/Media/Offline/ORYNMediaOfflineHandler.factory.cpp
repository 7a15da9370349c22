/*
 * Creates the panel for its flag and turns its two callbacks into edits of the editor store.
 */
#include "Views/Panels/Media/Offline/ORYNMediaOfflineHandler.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "Core/Store/EditorStore.h"
#include "Media/Management/MediaProjectEdits.h"

ORYN_PANEL_FACTORY(ORYNMediaOfflineHandler)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showMediaOfflineHandlerPanel"), [](const PanelContext& c) -> QWidget* {
        // The callbacks keep this reference after the factory returns, so the store must outlive
        // the panel; `c` itself is not captured.
        EditorStore& store = c.store;
        return new ORYNMediaOfflineHandler(
            store, c.jobs,
            [&store](const QString& assetID, const QString& path) {
                MediaProjectEdits::relinkAssets(store, {{assetID, path}});
            },
            [&store](const QString& assetID) { store.updateAssetUseProxy(assetID, true); });
    });
}
