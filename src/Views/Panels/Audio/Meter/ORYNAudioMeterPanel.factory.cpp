/*
 * Attaches the function that builds the meter panel, handing it the shared AudioMeterTap and the
 * scheduler from the panel context.
 */
#include "Views/Panels/Audio/Meter/ORYNAudioMeterPanel.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "Core/Engine/Audio/AudioMeterTap.h"

ORYN_PANEL_FACTORY(ORYNAudioMeterPanel)
{
    registry.attachFactory(QStringLiteral("showAudioMeterPanel"), [](const oryn::PanelContext& c) -> QWidget* {
        return new oryn::ORYNAudioMeterPanel(oryn::AudioMeterTap::shared(), c.scheduler);
    });
}
