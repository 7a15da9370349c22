/*
 * Builds the HDR panel and connects it to the editor: settings are read from the selected clip,
 * and every commit goes back through the "hdr" writer row as JSON.
 */
#include "Views/Panels/Color/HDR/ORYNHDRPanel.h"
#include "Actions/Apply/PanelApply.h"
#include "Actions/EffectWriter/EffectWriterRows.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/Color/HDRStore.h"
#include "Core/Store/EditorStore.h"

ORYN_PANEL_FACTORY(ORYNHDRPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showHDRPanel"), [](const PanelContext& c) -> QWidget* {
        const auto apply = c.apply;
        EditorStore& store = c.store;
        // Holds its own copy of apply, because it outlives this call inside the connections below.
        // Calling apply() on every read gives the clip selected at that moment.
        const auto stored = [apply, &store]() -> HDRSettings {
            if (apply)
                if (const std::optional<Timeline> timeline = store.currentTimeline())
                    if (const Clip* clip = PanelApply::findClip(*timeline, apply().selectedClipID))
                        return HDRStore::storedSettings(*clip);
            // Without a context, timeline or matching clip the panel shows default settings.
            return {};
        };
        auto* panel = new ORYNHDRPanel(stored(), [apply](const HDRSettings& settings, bool continuous) {
            // The writer row's name, not an effect type:
            const EffectWriterRow* row = EffectWriterRows::find(QStringLiteral("hdr"));
            if (!apply || !row)
                return;
            // A slider drag folds into one "HDR" step; every other change is its own.
            EffectWriterRow writer = *row;
            // Set on a copy, so the registered row keeps its own value.
            writer.coalesces = continuous;
            EffectWriterRows::apply(apply(), writer, toJson(settings));
        });
        // An undo, a redo or another selected clip shows that clip's settings.
        const auto reload = [panel, stored] { panel->showSettings(stored()); };
        // With panel as the context object, Qt drops these connections when the panel is
        // destroyed.
        QObject::connect(&store, &EditorStore::timelineChanged, panel, reload);
        QObject::connect(&store, &EditorStore::selectedClipIDsChanged, panel, reload);
        QObject::connect(&store, &EditorStore::selectedTimelineIDChanged, panel, reload);
        return panel;
    });
}
