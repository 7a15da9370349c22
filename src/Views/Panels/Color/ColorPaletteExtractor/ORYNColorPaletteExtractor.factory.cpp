#include "Views/Panels/Color/ColorPaletteExtractor/ORYNColorPaletteExtractor.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "Core/Models/Timeline/Clip.h"
#include "Core/Store/Audio/SelectedClipMedia.h"
#include "Core/Store/EditorStore.h"

#include <cmath>

ORYN_PANEL_FACTORY(ORYNColorPaletteExtractor)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showColorPaletteExtractorPanel"), [](const PanelContext& c) -> QWidget* {
        const auto media = SelectedClipMedia::of(c.store);
        // Without a selected clip: the project's first asset, as a whole file.
        std::optional<ClipAnalysisSource> fallback;
        const QList<MediaAsset> assets = c.store.mediaAssets();
        if (!assets.isEmpty()) {
            const MediaAsset& a = assets.first();
            const double rate = std::isfinite(a.frameRate) && a.frameRate > 0 ? a.frameRate : 30.0;
            fallback = ClipAnalysisSource{a.filePath, 0, double(a.durationFrames) / rate, 1.0 / rate};
        }
        const auto apply = c.apply;
        return new ORYNColorPaletteExtractor(c.jobs, ClipAnalysisSource::of(media),
                                             media ? media->asset.name : QString(), fallback,
                                             [apply](const QList<ColorSwatch>& palette) {
                                                 ORYNColorPaletteExtractor::recordReference(apply(), palette);
                                             });
    });
}
