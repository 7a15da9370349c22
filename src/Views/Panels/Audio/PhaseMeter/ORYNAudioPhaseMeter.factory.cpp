#include "Views/Panels/Audio/PhaseMeter/ORYNAudioPhaseMeter.h"
#include "Core/Engine/Audio/AudioMeterTap.h"
#include "Panels/PanelContext.h"
#include "Panels/PanelRegistry.h"

ORYN_PANEL_FACTORY(ORYNAudioPhaseMeter)
{
    registry.attachFactory(QStringLiteral("showAudioPhaseMeterPanel"), [](const oryn::PanelContext& c) -> QWidget* {
        return new oryn::ORYNAudioPhaseMeter(c.store, oryn::AudioMeterTap::shared(), c.scheduler);
    });
}
