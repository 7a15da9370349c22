#include "Views/Panels/Audio/StemSeparator/ORYNStemSepAudioStemSeparator.h"
#include "Core/Store/Audio/SelectedClipMedia.h"
#include "Panels/PanelContext.h"
#include "Panels/PanelRegistry.h"
#include "Panels/RepairPanelCallbacks.h"

ORYN_PANEL_FACTORY(ORYNStemSepAudioStemSeparator)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showStemSeparatorPanel"), [](const PanelContext& c) -> QWidget* {
        const auto media = SelectedClipMedia::of(c.store);
        const auto apply = c.apply;
        return new ORYNStemSepAudioStemSeparator(
            media ? std::optional<MediaAsset>(media->asset) : std::nullopt,
            [apply](const QList<StemSepAudioStem>& stems) { RepairPanelCallbacks::exportStems(apply(), stems); });
    });
}
