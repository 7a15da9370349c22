/*
 * Builds the Focus Clips panel for its descriptor's flag, giving each new panel its own
 * FocusClipModel over the context's store.
 */
#include "Views/Panels/Timeline/FocusClip/ORYNFocusClipPanel.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "Core/Store/TimelineTools/FocusClipModel.h"

ORYN_PANEL_FACTORY(ORYNFocusClipPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showFocusClipPanel"), [](const PanelContext& c) -> QWidget* {
        return new ORYNFocusClipPanel(std::make_unique<FocusClipModel>(c.store));
    });
}
