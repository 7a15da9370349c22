#include "Views/Panels/Timeline/GapFiller/ORYNGapFillerPanel.h"
#include "Actions/Handlers/StorylineRepackHandlers.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "Core/Store/TimelineTools/GapFillerStore.h"

// B-roll comes from the browser's selected clip, which the window keeps.
ORYN_PANEL_FACTORY(ORYNGapFillerPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showGapFillerPanel"), [](const PanelContext& c) -> QWidget* {
        const auto apply = c.apply;
        auto filler = [apply, selection = c.browserSelection](const GapInfo& gap, GapFillPanelMode mode) {
            const QString asset = selection ? selection() : QString();
            return StorylineRepackHandlers::fillGapClip(apply(), gap.clipID, mode, asset);
        };
        return new ORYNGapFillerPanel(std::make_unique<GapFillerStore>(c.store, filler));
    });
}
