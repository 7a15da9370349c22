#include "Views/Panels/Audio/Meter/ORYNAudioMeterPanel.h"
#include "Core/Engine/Audio/AudioMeterTap.h"
#include "Panels/PanelContext.h"
#include "Panels/PanelRegistry.h"

ORYN_PANEL_FACTORY(ORYNAudioMeterPanel)
{
    registry.attachFactory(QStringLiteral("showAudioMeterPanel"), [](const oryn::PanelContext& c) -> QWidget* {
        return new oryn::ORYNAudioMeterPanel(oryn::AudioMeterTap::shared(), c.scheduler);
    });
}
