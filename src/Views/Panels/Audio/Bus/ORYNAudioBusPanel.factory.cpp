#include "Views/Panels/Audio/Bus/ORYNAudioBusPanel.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "Core/Store/Audio/AudioMixStore.h"

ORYN_PANEL_FACTORY(ORYNAudioBusPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showAudioBusPanel"), [](const PanelContext& c) -> QWidget* {
        auto* panel = new ORYNAudioBusPanel(MixerPanelBinding::forStore(c.store), c.scheduler);
        // Edits, undo and redo across a mixer step, and a project's mixers loading.
        QObject::connect(&AudioMixStore::of(c.store), &AudioMixStore::changed, panel, &ORYNAudioBusPanel::sync);
        return panel;
    });
}
