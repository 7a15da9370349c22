/*
 * Attaches the panel's factory to its flag, using the shared client and the context's scheduler.
 * The panel has no parent, so the caller takes ownership.
 */
#include "Views/Panels/AI/MediaGeneration/ORYNMediaGenerationPanel.h"
#include "AI/Director/MediaGenerationClient.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_FACTORY(ORYNMediaGenerationPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showMediaGenerationPanel"), [](const PanelContext& c) -> QWidget* {
        return new ORYNMediaGenerationPanel(MediaGenerationClient::shared(), c.scheduler);
    });
}
