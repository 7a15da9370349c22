#include "Views/Panels/Video/SkyReplacement/ORYNSkyReplacementPanel.h"
#include "Actions/EffectWriter/EffectWriterRows.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "Core/Store/Audio/SelectedClipMedia.h"
#include "Core/Store/Looks/SkyReplacementStore.h"

#include <nlohmann/json.hpp>

#include <QPointer>

#include <memory>

ORYN_PANEL_FACTORY(ORYNSkyReplacementPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showSkyReplacementPanel"), [](const PanelContext& c) -> QWidget* {
        const auto apply = c.apply;
        EditorStore& store = c.store;
        // The panel hands on the preset and the two blends; the reflection, depth
        // fade and colour of the sky are read from its store at the same moment.
        auto panel = std::make_shared<QPointer<ORYNSkyReplacementPanel>>();
        *panel = new ORYNSkyReplacementPanel(
            c.jobs, [&store] { return ClipAnalysisSource::of(SelectedClipMedia::of(store)); },
            [apply, panel](const SkyPreset& preset, double edgeBlend, double lightingMatch) {
                if (!apply || !*panel)
                    return;
                const SkyReplacementStore& sky = (*panel)->skyStore();
                // The sky's stage reads the edge blend as "intensity", the lighting match as "blendOpacity".
                Json argument = {{"preset", {{"id", preset.id.toStdString()}, {"name", preset.name.toStdString()}}},
                                 {"intensity", edgeBlend},
                                 {"blendOpacity", lightingMatch},
                                 {"reflection", sky.reflectionStrength()},
                                 {"depthFade", sky.depthFade()},
                                 {"saturation", sky.saturationBoost()},
                                 {"hueShift", sky.hueShift()}};
                EffectWriterRows::apply(apply(), QStringLiteral("skyReplacement"), argument);
            });
        return panel->data();
    });
}
