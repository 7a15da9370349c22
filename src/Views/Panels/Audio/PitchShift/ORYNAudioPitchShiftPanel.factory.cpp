/*
 * Attaches the function that creates the pitch shift panel, giving its store the clip id that is
 * selected when that function runs.
 */
#include "Views/Panels/Audio/PitchShift/ORYNAudioPitchShiftPanel.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "Core/Store/Audio/PitchShiftStore.h"

ORYN_PANEL_FACTORY(ORYNAudioPitchShiftPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showAudioPitchShiftPanel"), [](const PanelContext& c) -> QWidget* {
        return new ORYNAudioPitchShiftPanel(new PitchShiftStore(c.store, c.apply().selectedClipID));
    });
}
