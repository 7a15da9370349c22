/*
 * Attaches the creator of the AI controls panel to its registry flag, combining the context's
 * store and command handler with shared settings.
 */
#include "Views/Panels/AI/Controls/ORYNAIControlsPanel.h"
#include "AI/Controls/AIControlsSettings.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "Core/Learning/LearningModuleStore.h"

ORYN_PANEL_FACTORY(ORYNAIControlsPanel)
{
    using namespace oryn;
    // Built without a parent, so the caller takes ownership.
    registry.attachFactory(QStringLiteral("showAIControlsPanel"), [](const PanelContext& c) -> QWidget* {
        return new ORYNAIControlsPanel(c.store, AIControlsSettings::shared(), LearningModuleStore::shared(),
                                       c.aiCommand, ORYNAIControlsPanel::editorServices());
    });
}
