/*
 * Builds the search panel on request for its flag and sends a hit's time to the marker handler,
 * calling apply() only when a hit is chosen and doing nothing if it is empty.
 */
#include "Views/Panels/AI/SemanticSearch/ORYNAISemanticSearch.h"
#include "Actions/Apply/PanelApplyContext.h"
#include "Actions/Handlers/MarkerHandlers.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"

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
