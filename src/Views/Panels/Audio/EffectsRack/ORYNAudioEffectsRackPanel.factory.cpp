/*
 * Chooses the model the panel works on: one tied to the store and the selected clip, or a bare one
 * when no clip is selected. The selection is read once, as the panel is created.
 */
#include "Views/Panels/Audio/EffectsRack/ORYNAudioEffectsRackPanel.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "Core/Store/Audio/AudioEffectsRackModel.h"

ORYN_PANEL_FACTORY(ORYNAudioEffectsRackPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showAudioEffectsRackPanel"), [](const PanelContext& c) -> QWidget* {
        const QString clip = c.apply().selectedClipID;
        return new ORYNAudioEffectsRackPanel(clip.isEmpty() ? new AudioEffectsRackModel
                                                            : new AudioEffectsRackModel(c.store, clip));
    });
}
