/*
 * Builds the panel for its flag from the selected clip's media and routes its Apply button to
 * recordLimiter.
 */
#include "Views/Panels/Color/BroadcastSafe/ORYNBroadcastSafePanel.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "Core/Store/Audio/SelectedClipMedia.h"

ORYN_PANEL_FACTORY(ORYNBroadcastSafePanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showBroadcastSafePanel"), [](const PanelContext& c) -> QWidget* {
        const auto apply = c.apply;
        return new ORYNBroadcastSafePanel(c.jobs, ClipAnalysisSource::of(SelectedClipMedia::of(c.store)),
                                          [apply](BroadcastStandard standard, double strength) {
                                              // apply is called at the click, not when the panel
                                              // is built, so the context is asked for anew each
                                              // time.
                                              ORYNBroadcastSafePanel::recordLimiter(apply(), standard, strength);
                                          });
    });
}
