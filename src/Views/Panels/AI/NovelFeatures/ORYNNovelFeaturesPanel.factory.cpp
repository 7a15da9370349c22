/*
 * Attaches the panel's maker to its slot name: each call first binds Edit Like This, then builds a
 * panel on the shared features store and the context's editor store.
 */
#include "Views/Panels/AI/NovelFeatures/ORYNNovelFeaturesPanel.h"
#include "AI/Director/NovelFeaturesStore.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "Views/Panels/AI/NovelFeatures/EditLikeThisVideoBinding.h"

ORYN_PANEL_FACTORY(ORYNNovelFeaturesPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showNovelFeaturesPanel"), [](const PanelContext& c) -> QWidget* {
        // Edit Like This reaches the channel-reference service and the director.
        EditLikeThisVideoBinding::bindShared();
        return new ORYNNovelFeaturesPanel(NovelFeaturesStore::shared(), &c.store);
    });
}
