#include "Views/Panels/Audio/Roles/ORYNAudioRolesPanel.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "Core/Store/Audio/AudioMixStore.h"

ORYN_PANEL_FACTORY(ORYNAudioRolesPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showAudioRolesPanel"), [](const PanelContext& c) -> QWidget* {
        // The current timeline's mixer, as the mix plays it.
        AudioMixStore* mixers = &AudioMixStore::of(c.store);
        return new ORYNAudioRolesPanel(c.store, [mixers] { return mixers->mixer(); });
    });
}
