#include "Views/Panels/Effects/MotionTemplates/ORYNMotionTemplatesPanel.h"

#include "Panels/MotionTemplateHandlers.h"
#include "Panels/PanelContext.h"
#include "Panels/PanelRegistry.h"

ORYN_PANEL_FACTORY(ORYNMotionTemplatesPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showMotionTemplatesPanel"), [](const PanelContext& c) -> QWidget* {
        const auto apply = c.apply;
        return new ORYNMotionTemplatesPanel(c.store, [apply](const MotionTemplate& value) {
            if (apply)
                MotionTemplateHandlers::applyTemplate(apply(), value);
        });
    });
}
