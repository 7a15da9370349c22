/*
 * Attaches the function that creates the phase meter, handing it the shared meter tap and the
 * context's store and scheduler.
 */
#include "Views/Panels/Audio/PhaseMeter/ORYNAudioPhaseMeter.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "Core/Engine/Audio/AudioMeterTap.h"

ORYN_PANEL_FACTORY(ORYNAudioPhaseMeter)
{
    registry.attachFactory(QStringLiteral("showAudioPhaseMeterPanel"), [](const oryn::PanelContext& c) -> QWidget* {
        return new oryn::ORYNAudioPhaseMeter(c.store, oryn::AudioMeterTap::shared(), c.scheduler);
    });
}
