/*
 * Attaches a factory that opens the de-breath panel on the currently selected clip, or on none,
 * and sends the chosen breaths to DeBreathEffectWriter.
 */
#include "Views/Panels/Audio/DeBreath/ORYNAudioDeBreathPanel.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "Core/Store/Audio/SelectedClipMedia.h"
#include "Views/Panels/Audio/DeBreath/DeBreathEffectWriter.h"

ORYN_PANEL_FACTORY(ORYNAudioDeBreathPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showAudioDeBreathPanel"), [](const PanelContext& c) -> QWidget* {
        const auto media = SelectedClipMedia::of(c.store);
        // Copied because the callback outlives c; apply() runs when the user applies, not when the
        // panel opens.
        const auto apply = c.apply;
        return new ORYNAudioDeBreathPanel(
            media ? std::optional<MediaAsset>(media->asset) : std::nullopt,
            [apply](const QList<BreathDetectionResult>& breaths, double attenuation, int fade, bool roomTone) {
                DeBreathEffectWriter::write(apply(), breaths, attenuation, fade, roomTone);
            });
    });
}
