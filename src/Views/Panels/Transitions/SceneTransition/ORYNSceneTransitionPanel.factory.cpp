#include "Views/Panels/Transitions/SceneTransition/ORYNSceneTransitionPanel.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "Views/Panels/Transitions/SceneTransition/SceneTransitionEffectWriter.h"

ORYN_PANEL_FACTORY(ORYNSceneTransitionPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showSceneTransitionPanel"), [](const PanelContext& c) -> QWidget* {
        const auto apply = c.apply;
        return new ORYNSceneTransitionPanel(c.store, c.jobs, [apply](const QList<TransitionSuggestion>& chosen) {
            Json suggestions = Json::array();
            for (const TransitionSuggestion& s : chosen)
                suggestions.push_back(toJson(s));
            SceneTransitionEffectWriter::write(apply(), suggestions);
        });
    });
}
