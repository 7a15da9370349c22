#include "Views/Panels/AI/Controls/ORYNAIControlsPanel.h"
#include "AI/Controls/AIControlsSettings.h"
#include "Core/Learning/LearningModuleStore.h"
#include "Panels/PanelContext.h"
#include "Panels/PanelRegistry.h"

ORYN_PANEL_FACTORY(ORYNAIControlsPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showAIControlsPanel"), [](const PanelContext& c) -> QWidget* {
        return new ORYNAIControlsPanel(c.store, AIControlsSettings::shared(), LearningModuleStore::shared(),
                                       c.aiCommand, ORYNAIControlsPanel::editorServices());
    });
}
