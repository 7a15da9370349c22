#include "Views/Panels/Timeline/ScriptEditor/ORYNScriptEditorPanel.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"

// The script is the panel's own and goes with it.
ORYN_PANEL_FACTORY(ORYNScriptEditorPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showScriptEditorPanel"), [](const PanelContext& c) -> QWidget* {
        return new ORYNScriptEditorPanel(c.store, c.jobs);
    });
}
