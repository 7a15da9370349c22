/*
 * Attaches the function that builds the panel with its model, and routes the model's insert and
 * overwrite requests to SourceInsertHandlers.
 */
#include "Views/Panels/Media/SourceMonitor/ORYNSourceMonitorPanel.h"
#include "Actions/Handlers/SourceInsertHandlers.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Media/Editing/SourceMonitorModel.h"

ORYN_PANEL_FACTORY(ORYNSourceMonitorPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showSourceMonitorPanel"), [](const PanelContext& c) -> QWidget* {
        auto model = std::make_unique<SourceMonitorModel>(c.store, c.scheduler, c.playback, c.pictures);
        // The callbacks copy c.apply because they live on in the model after this call. An empty
        // apply makes a request do nothing, and a filled one is called anew for each edit.
        model->setCallbacks(
            [apply = c.apply](const MediaAsset& asset, qint64 in, qint64 out) {
                if (apply)
                    SourceInsertHandlers::insert(apply(), asset, in, out);
            },
            [apply = c.apply](const MediaAsset& asset, qint64 in, qint64 out) {
                if (apply)
                    SourceInsertHandlers::overwrite(apply(), asset, in, out);
            });
        return new ORYNSourceMonitorPanel(std::move(model));
    });
}
