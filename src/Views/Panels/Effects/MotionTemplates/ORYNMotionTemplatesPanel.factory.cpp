/*
 * Creates the Motion Templates panel and routes its applied template to MotionTemplateHandlers.
 * The context is fetched at each press, and a missing apply function turns the press into a no-op.
 */
#include "Views/Panels/Effects/MotionTemplates/ORYNMotionTemplatesPanel.h"

#include "Actions/Handlers/MotionTemplateHandlers.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"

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
