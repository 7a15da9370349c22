#include "Views/Panels/Audio/MusicCueSheet/ORYNMusicCueSheet.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/EditorStore.h"
#include "Export/MusicCueSheetStore.h"

ORYN_PANEL_FACTORY(ORYNMusicCueSheet)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showMusicCueSheetPanel"), [](const PanelContext& c) -> QWidget* {
        EditorStore* editor = &c.store;
        return new ORYNMusicCueSheet(new MusicCueSheetStore(c.store.defaults()),
                                     [editor] { return editor->currentTimeline(); });
    });
}
