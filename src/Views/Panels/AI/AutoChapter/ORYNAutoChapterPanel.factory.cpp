#include "Views/Panels/AI/AutoChapter/ORYNAutoChapterPanel.h"
#include "Actions/Handlers/MarkerHandlers.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "Core/Models/Export/LegacyAutoChapter.h"

ORYN_PANEL_FACTORY(ORYNAutoChapterPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showAutoChapterPanel"), [](const PanelContext& c) -> QWidget* {
        const auto apply = c.apply;
        return new ORYNAutoChapterPanel(c.store, [apply](const QList<LegacyAutoChapter>& chapters) {
            MarkerHandlers::insertChapters(apply(), chapters);
        });
    });
}
