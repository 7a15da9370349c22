#include "Views/Panels/Timeline/Storyflow/ORYNStoryflowView.h"
#include "Actions/Handlers/StorylineRepackHandlers.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"

// A card's choice selects its clip for the inspector; a drop reorders the storyline
// as one "Reorder Clips" step.
ORYN_PANEL_FACTORY(ORYNStoryflowView)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showStoryflowPanel"), [](const PanelContext& c) -> QWidget* {
        const auto apply = c.apply;
        return new ORYNStoryflowView(
            c.store, [apply](const QString& id) { StorylineRepackHandlers::selectCard(apply(), id); },
            [apply](const QStringList& ids) { StorylineRepackHandlers::reorder(apply(), ids); });
    });
}
