/*
 * Attaches the factory that builds the noise print panel on the context's editor store, under the
 * descriptor's flag.
 */
#include "Views/Panels/Audio/NoisePrint/ORYNNoisePrintPanel.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_FACTORY(ORYNNoisePrintPanel)
{
    registry.attachFactory(QStringLiteral("showNoisePrintPanel"), [](const oryn::PanelContext& c) -> QWidget* {
        return new oryn::ORYNNoisePrintPanel(c.store);
    });
}
