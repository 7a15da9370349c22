#include "Views/Panels/Organization/KeywordEditor/ORYNKeywordEditorPanel.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "Core/Store/ClipMetadata/KeywordEditorStore.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/History/OpenProjectPackages.h"

// With no timeline clip selected, a keyword goes to the browser's selected clip,
// which the window keeps.
ORYN_PANEL_FACTORY(ORYNKeywordEditorPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showKeywordEditorPanel"), [](const PanelContext& c) -> QWidget* {
        EditorStore& store = c.store;
        const QString package = store.project() ? OpenProjectPackages::path(store.project()->id) : QString();
        auto browserSelection = [&store, selection = c.browserSelection]() -> QList<QString> {
            const QString id = selection ? selection() : QString();
            if (id.isEmpty())
                return {};
            for (const MediaAsset& asset : store.mediaAssets())
                if (asset.id == id)
                    return {id};
            return {};
        };
        return new ORYNKeywordEditorPanel(std::make_unique<KeywordEditorStore>(store, package, browserSelection));
    });
}
