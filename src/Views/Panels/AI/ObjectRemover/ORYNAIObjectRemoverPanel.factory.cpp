#include "Views/Panels/AI/ObjectRemover/ORYNAIObjectRemoverPanel.h"
#include "Actions/Handlers/AIVisionCallbacks.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_FACTORY(ORYNAIObjectRemoverPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showAIObjectRemoverPanel"), [](const PanelContext& c) -> QWidget* {
        const auto apply = c.apply;
        return new ORYNAIObjectRemoverPanel(
            c.store, [apply](const QList<RemovalTarget>& approved, InpaintingMethod method, double feather) {
                AIVisionCallbacks::objectRemoval(apply(), approved, method, feather);
            });
    });
}
