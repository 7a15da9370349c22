/*
 * Builds the Clip Tagging panel on request, under the key its descriptor declares, and gives it
 * ownership of a tag store for the project open at that moment.
 */
#include "Views/Panels/Organization/ClipTagging/ORYNClipTaggingPanel.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "Core/Store/ClipMetadata/ClipTaggingStore.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/History/OpenProjectPackages.h"

ORYN_PANEL_FACTORY(ORYNClipTaggingPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showClipTaggingPanel"), [](const PanelContext& c) -> QWidget* {
        EditorStore& store = c.store;
        // The path is worked out once per panel; with no open project it is an empty string.
        const QString package = store.project() ? OpenProjectPackages::path(store.project()->id) : QString();
        return new ORYNClipTaggingPanel(store, std::make_unique<ClipTaggingStore>(package));
    });
}
