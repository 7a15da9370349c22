#include "Views/Panels/Color/ColorWheels/ORYNColorWheelPanel.h"
#include "Actions/Apply/PanelApply.h"
#include "Actions/EffectWriter/EffectWriterRows.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/EditorStore.h"

ORYN_PANEL_FACTORY(ORYNColorWheelPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showColorWheelsPanel"), [](const PanelContext& c) -> QWidget* {
        const auto apply = c.apply;
        EditorStore& store = c.store;
        const auto regions = [apply, &store] {
            if (apply)
                if (const std::optional<Timeline> timeline = store.currentTimeline())
                    if (const Clip* clip = PanelApply::findClip(*timeline, apply().selectedClipID))
                        return ColorWheelStore::storedRegions(*clip);
            return ColorWheelStore::neutralRegions();
        };
        auto* panel = new ORYNColorWheelPanel(regions(), [apply](const ColorWheelStore& wheels, bool continuous) {
            const EffectWriterRow* row = EffectWriterRows::find(QStringLiteral("colorWheels"));
            if (!apply || !row)
                return;
            // A drag folds into one "Color Wheels" step; Reset All is one step of its own.
            EffectWriterRow writer = *row;
            writer.coalesces = continuous;
            EffectWriterRows::apply(apply(), writer, wheels.argument());
        });
        // An undo, a redo or another selected clip shows that clip's wheels.
        const auto reload = [panel, regions] { panel->showRegions(regions()); };
        QObject::connect(&store, &EditorStore::timelineChanged, panel, reload);
        QObject::connect(&store, &EditorStore::selectedClipIDsChanged, panel, reload);
        QObject::connect(&store, &EditorStore::selectedTimelineIDChanged, panel, reload);
        return panel;
    });
}
