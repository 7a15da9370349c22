/*
 * Builds the vertical reframe panel for the clip selected at opening. It seeds the panel with
 * settings read from the clip's stored effect and with the picture's aspect, and gives it a
 * callback that sends later changes to the effect writer.
 */
#include "Views/Panels/Video/VerticalReframe/ORYNVerticalReframePanel.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Models/Timeline/Clip.h"
#include "Core/Store/Audio/SelectedClipMedia.h"
#include "Core/Store/EditorStore.h"
#include "Views/Panels/Video/VerticalReframe/VerticalReframeEffectWriter.h"

ORYN_PANEL_FACTORY(ORYNVerticalReframePanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showVerticalReframePanel"), [](const PanelContext& c) -> QWidget* {
        // Copied out of the context because the commit callback below runs long after this
        // function has returned.
        const auto apply = c.apply;
        const std::optional<SelectedClipMedia> media = SelectedClipMedia::of(c.store);
        // The panel opens on what the clip already has.
        ReframeSettings settings;
        if (const std::optional<Clip> clip = c.store.selectedClip()) {
            for (const Effect& effect : clip->details().effects) {
                if (effect.type != EffectTypeName::verticalReframe)
                    continue;
                const CodableValue stored = effect.parameters.value(QStringLiteral("settingsJSON"));
                // A parameter that is missing, is not a string or does not parse leaves the
                // default settings in place.
                if (const QString* text = stored.asString())
                    settings = ReframeSettings::fromJson(text->toUtf8()).value_or(settings);
                // The first effect of this type decides, even when its settings could not be read.
                break;
            }
        }
        // 16:9 stands in when a dimension is unknown or the height is zero, which also avoids a
        // division by zero. A 1080 by 1920 asset gives 0.5625.
        double aspect = 16.0 / 9.0;
        if (media && media->asset.width && media->asset.height && *media->asset.height > 0)
            aspect = double(*media->asset.width) / double(*media->asset.height);
        return new ORYNVerticalReframePanel(
            c.jobs, settings, ClipAnalysisSource::of(media), aspect,
            [apply](const ReframeSettings& s) { VerticalReframeEffectWriter::write(apply(), s); });
    });
}
