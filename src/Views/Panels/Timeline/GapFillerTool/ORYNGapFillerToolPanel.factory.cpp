/*
 * Builds the panel on demand with a GapFillerToolStore of its own, which the panel then owns, and
 * two callbacks that pass its requests to StorylineRepackHandlers.
 */
#include "Views/Panels/Timeline/GapFillerTool/ORYNGapFillerToolPanel.h"
#include "Actions/Handlers/StorylineRepackHandlers.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "Core/Store/TimelineTools/GapFillerToolStore.h"

ORYN_PANEL_FACTORY(ORYNGapFillerToolPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showGapFillerToolPanel"), [](const PanelContext& c) -> QWidget* {
        // Copied because both callbacks can outlive the context; apply() is then called anew for
        // each request.
        const auto apply = c.apply;
        return new ORYNGapFillerToolPanel(
            std::make_unique<GapFillerToolStore>(c.store),
            [apply](const QList<TimelineGap>& gaps, GapFillToolMode mode) {
                StorylineRepackHandlers::fillGaps(apply(), gaps, mode);
            },
            [apply] { StorylineRepackHandlers::rippleClose(apply()); }, &c.store);
    });
}
