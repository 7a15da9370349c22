#include "Views/Panels/Audio/NoiseReduction/ORYNNoiseReductionPanel.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "Core/Store/Audio/SelectedClipMedia.h"
#include "Views/Panels/Audio/NoiseReduction/NoiseReductionEffectWriter.h"

ORYN_PANEL_FACTORY(ORYNNoiseReductionPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showNoiseReductionPanel"), [](const PanelContext& c) -> QWidget* {
        const auto media = SelectedClipMedia::of(c.store);
        const auto apply = c.apply;
        return new ORYNNoiseReductionPanel(
            media ? std::optional<MediaAsset>(media->asset) : std::nullopt, media ? media->fromSeconds : std::nullopt,
            media ? media->toSeconds : std::nullopt,
            [apply](const NoiseReductionSettings& settings) { NoiseReductionEffectWriter::write(apply(), settings); });
    });
}
