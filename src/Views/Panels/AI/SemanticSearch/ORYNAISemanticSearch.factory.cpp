#include "Views/Panels/AI/SemanticSearch/ORYNAISemanticSearch.h"
#include "Panels/MarkerHandlers.h"
#include "Panels/PanelApplyContext.h"
#include "Panels/PanelContext.h"
#include "Panels/PanelRegistry.h"

ORYN_PANEL_FACTORY(ORYNAISemanticSearch)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showAISemanticSearchPanel"), [](const PanelContext& c) -> QWidget* {
        return new ORYNAISemanticSearch(c.store, [apply = c.apply](const SearchResult& hit) {
            if (apply)
                MarkerHandlers::jumpToResult(apply(), hit.timeSeconds);
        });
    });
}
