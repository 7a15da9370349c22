#include "Views/Panels/Organization/KeywordEditor/ORYNKeywordEditorPanel.h"
#include "App/Editor/EditorSession.h"
#include "App/Editor/SessionReadouts.h"
#include "Core/Store/ClipMetadata/KeywordEditorStore.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/History/OpenProjectPackages.h"
#include "Panels/PanelContext.h"
#include "Panels/PanelRegistry.h"

#include <QPointer>

// With no timeline clip selected, a keyword goes to the browser's selected clip,
// which only the session knows.
ORYN_PANEL_FACTORY(ORYNKeywordEditorPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showKeywordEditorPanel"), [](const PanelContext& c) -> QWidget* {
        EditorStore& store = c.store;
        const QString package = store.project() ? OpenProjectPackages::path(store.project()->id) : QString();
        QPointer<EditorSession> session = qobject_cast<EditorSession*>(c.session);
        auto browserSelection = [session]() -> QList<QString> {
            if (!session)
                return {};
            const std::optional<MediaAsset> asset = SessionReadouts::selectedBrowserAsset(*session);
            return asset ? QList<QString>{asset->id} : QList<QString>();
        };
        return new ORYNKeywordEditorPanel(std::make_unique<KeywordEditorStore>(store, package, browserSelection));
    });
}
