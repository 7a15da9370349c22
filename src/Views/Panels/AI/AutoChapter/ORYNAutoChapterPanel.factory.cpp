#include "Views/Panels/AI/AutoChapter/ORYNAutoChapterPanel.h"
#include "Core/Models/LegacyAutoChapter.h"
#include "Panels/MarkerHandlers.h"
#include "Panels/PanelContext.h"
#include "Panels/PanelRegistry.h"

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
