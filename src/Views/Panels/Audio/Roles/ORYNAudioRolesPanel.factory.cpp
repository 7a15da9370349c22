#include "Views/Panels/Audio/Roles/ORYNAudioRolesPanel.h"
#include "Panels/PanelContext.h"
#include "Panels/PanelRegistry.h"

ORYN_PANEL_FACTORY(ORYNAudioRolesPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showAudioRolesPanel"), [](const PanelContext& c) -> QWidget* {
        // The mixer of the timeline; the defaults until the mixer is kept per timeline.
        return new ORYNAudioRolesPanel(c.store, [] { return AudioPostModel::defaults(); });
    });
}
