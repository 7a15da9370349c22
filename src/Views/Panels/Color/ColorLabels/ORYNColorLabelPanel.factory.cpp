#include "Views/Panels/Color/ColorLabels/ORYNColorLabelPanel.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/EditorStore.h"

ORYN_PANEL_FACTORY(ORYNColorLabelPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showColorLabelPanel"), [](const PanelContext& c) -> QWidget* {
        EditorStore& store = c.store;
        auto* panel = new ORYNColorLabelPanel([&store](const QStringList& ids, ClipColorLabel label) {
            // Every clip of one action in one undo step, as the label command stores it.
            store.setClipsColorLabel(ids, storedClipColorLabel(label));
        });
        panel->labelStore().setTimeline(store.currentTimeline());
        // The records follow the timeline: edits, undo, redo and another timeline.
        const auto refresh = [panel, &store] { panel->labelStore().setTimeline(store.currentTimeline()); };
        QObject::connect(&store, &EditorStore::timelineChanged, panel, refresh);
        QObject::connect(&store, &EditorStore::selectedTimelineIDChanged, panel, refresh);
        return panel;
    });
}
