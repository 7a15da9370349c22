#include "Views/Panels/Audio/NoiseReduction/ORYNNoiseReductionPanel.h"
#include "Core/Store/Audio/SelectedClipMedia.h"
#include "Panels/EffectWriterCallbacks.h"
#include "Panels/PanelContext.h"
#include "Panels/PanelRegistry.h"

ORYN_PANEL_FACTORY(ORYNNoiseReductionPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showNoiseReductionPanel"), [](const PanelContext& c) -> QWidget* {
        const auto media = SelectedClipMedia::of(c.store);
        const auto apply = c.apply;
        return new ORYNNoiseReductionPanel(
            media ? std::optional<MediaAsset>(media->asset) : std::nullopt, media ? media->fromSeconds : std::nullopt,
            media ? media->toSeconds : std::nullopt, [apply](const NoiseReductionSettings& settings) {
                EffectWriterCallbacks::noiseReduction(apply(), settings);
            });
    });
}
