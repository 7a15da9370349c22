/*
 * Attaches the function that creates the reconnect panel and routes its relinks into the project
 * through MediaProjectEdits.
 */
#include "Views/Panels/Media/Reconnect/ORYNMediaReconnectPanel.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "Core/Store/EditorStore.h"
#include "Media/Management/MediaProjectEdits.h"

ORYN_PANEL_FACTORY(ORYNMediaReconnectPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showMediaReconnectPanel"), [](const PanelContext& c) -> QWidget* {
        // Lets the callback capture the store itself, not the context, which it may outlive.
        EditorStore& store = c.store;
        return new ORYNMediaReconnectPanel(store, c.jobs, [&store](const QHash<QString, QString>& relinks) {
            MediaProjectEdits::relinkAssets(store, relinks);
        });
    });
}
