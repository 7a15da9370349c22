/*
 * Builds the display from the playhead position and the timeline's frame rate, 30 when there is no
 * timeline, and turns a committed target into a seek followed by closing.
 */
#include "Views/Panels/Timeline/GoToTimecode/ORYNGoToTimecodeHUD.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/EditorStore.h"

ORYN_PANEL_FACTORY(ORYNGoToTimecodeHUD)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showGotoTimecodeHUD"), [](const PanelContext& c) -> QWidget* {
        EditorStore& store = c.store;
        const auto timeline = store.currentTimeline();
        const double rate = timeline ? timeline->frameRate : 30.0;
        // A commit is a plain playhead move: no undo step, no limit at the timeline's end.
        return new ORYNGoToTimecodeHUD(
            rate, store.playheadFrame(),
            [&store, close = c.close](qint64 frame) {
                // A target before the start goes to the first frame: -15 becomes 0.
                store.seek(std::max<qint64>(0, frame));
                if (close)
                    close();
            },
            c.close);
    });
}
