#include "Views/Panels/Organization/ClipRating/ORYNClipRatingBrowser.h"
#include "Actions/Handlers/LibraryInsertHandlers.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "Core/Store/ClipMetadata/ClipRatingBrowserModel.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/History/OpenProjectPackages.h"

ORYN_PANEL_FACTORY(ORYNClipRatingBrowser)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showClipRatingBrowser"), [](const PanelContext& c) -> QWidget* {
        EditorStore& store = c.store;
        const QString package = store.project() ? OpenProjectPackages::path(store.project()->id) : QString();
        return new ORYNClipRatingBrowser(std::make_unique<ClipRatingBrowserModel>(store, package),
                                         [apply = c.apply](const MediaAsset& asset) {
                                             if (apply)
                                                 LibraryInsertHandlers::insertRatedMedia(apply(), asset);
                                         });
    });
}
