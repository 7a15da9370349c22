/*
 * Attaches the function that creates the panel and connects its apply handler to the effect
 * writer.
 */
#include "Views/Panels/Titles/TitleAnimations/ORYNTitleAnimationsPanel.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "Views/Panels/Titles/TitleAnimations/TitleAnimationsEffectWriter.h"

ORYN_PANEL_FACTORY(ORYNTitleAnimationsPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showTitleAnimationsPanel"), [](const PanelContext& c) -> QWidget* {
        // Copied because the handler outlives this call. It is invoked at each apply, so the
        // context is fetched then, not when the panel opens.
        const auto apply = c.apply;
        return new ORYNTitleAnimationsPanel(c.scheduler, [apply](const TitleAnimationSettings& settings) {
            TitleAnimationsEffectWriter::write(apply(), settings);
        });
    });
}
