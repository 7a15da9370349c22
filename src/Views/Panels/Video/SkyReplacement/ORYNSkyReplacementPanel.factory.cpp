#include "Views/Panels/Video/SkyReplacement/ORYNSkyReplacementPanel.h"
#include "Core/Store/Audio/SelectedClipMedia.h"
#include "Panels/EffectWriterRows.h"
#include "Panels/PanelContext.h"
#include "Panels/PanelRegistry.h"

#include <nlohmann/json.hpp>

ORYN_PANEL_FACTORY(ORYNSkyReplacementPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showSkyReplacementPanel"), [](const PanelContext& c) -> QWidget* {
        const auto apply = c.apply;
        EditorStore& store = c.store;
        return new ORYNSkyReplacementPanel(
            c.jobs, [&store] { return ClipAnalysisSource::of(SelectedClipMedia::of(store)); },
            [apply](const SkyPreset& preset, double edgeBlend, double lightingMatch) {
                if (!apply)
                    return;
                // The sky's stage reads the edge blend as "intensity", the lighting match as "blendOpacity".
                Json argument = {{"preset", {{"id", preset.id.toStdString()}, {"name", preset.name.toStdString()}}},
                                 {"intensity", edgeBlend},
                                 {"blendOpacity", lightingMatch}};
                EffectWriterRows::apply(apply(), QStringLiteral("skyReplacement"), argument);
            });
    });
}
