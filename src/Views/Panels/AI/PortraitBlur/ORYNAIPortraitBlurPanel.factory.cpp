/*
 * Attaches the factory that builds the portrait blur panel and links its apply callback to the
 * editor's vision callbacks.
 */
#include "Views/Panels/AI/PortraitBlur/ORYNAIPortraitBlurPanel.h"
#include "Actions/Handlers/AIVisionCallbacks.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_FACTORY(ORYNAIPortraitBlurPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showAIPortraitBlurPanel"), [](const PanelContext& c) -> QWidget* {
        // Copied out so the panel's callback does not refer to the context later; apply() is
        // called afresh each time.
        const auto apply = c.apply;
        return new ORYNAIPortraitBlurPanel(
            c.store, [apply](const DOFConfig& config) { AIVisionCallbacks::portraitBlur(apply(), config); });
    });
}
