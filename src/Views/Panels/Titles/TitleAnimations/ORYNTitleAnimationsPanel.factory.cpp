#include "Views/Panels/Titles/TitleAnimations/ORYNTitleAnimationsPanel.h"
#include "Panels/EffectWriterCallbacks.h"
#include "Panels/PanelContext.h"
#include "Panels/PanelRegistry.h"

ORYN_PANEL_FACTORY(ORYNTitleAnimationsPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showTitleAnimationsPanel"), [](const PanelContext& c) -> QWidget* {
        const auto apply = c.apply;
        return new ORYNTitleAnimationsPanel(c.scheduler, [apply](const TitleAnimationSettings& settings) {
            EffectWriterCallbacks::titleAnimation(apply(), settings);
        });
    });
}
