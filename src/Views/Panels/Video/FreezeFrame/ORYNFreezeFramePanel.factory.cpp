/*
 * Creates the freeze-frame panel and supplies its two callbacks, one finding the clip to search
 * and one inserting the finished config into the timeline.
 */
#include "Views/Panels/Video/FreezeFrame/ORYNFreezeFramePanel.h"
#include "Actions/Handlers/ClipInsertHandlers.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "Core/Store/Audio/SelectedClipMedia.h"

ORYN_PANEL_FACTORY(ORYNFreezeFramePanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showFreezeFramePanel"), [](const PanelContext& c) -> QWidget* {
        // Captured as a pointer and queried on demand, so a selection made after opening counts.
        EditorStore* store = &c.store;
        const auto apply = c.apply;
        const auto close = c.close;
        return new ORYNFreezeFramePanel(
            c.jobs, [store] { return ClipAnalysisSource::of(SelectedClipMedia::of(*store)); },
            [apply, close](const FreezeFrameConfig& config) {
                // The insert comes first; closing follows only if a close callback was given.
                ClipInsertHandlers::insertFreezeFrame(apply(), config);
                if (close)
                    close();
            });
    });
}
