/*
 * Builds the Color Board from the selected clip's stored pucks and mode, writes its changes
 * through the "colorBoard" effect row, and reloads its pucks when the timeline or the selection
 * changes.
 */
#include "Views/Panels/Color/ColorBoard/ORYNColorBoardPanel.h"
#include "Actions/Apply/PanelApply.h"
#include "Actions/EffectWriter/EffectWriterRows.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/EditorStore.h"

ORYN_PANEL_FACTORY(ORYNColorBoardPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showColorBoardPanel"), [](const PanelContext& c) -> QWidget* {
        const auto apply = c.apply;
        EditorStore& store = c.store;
        // Looks the clip up anew on each call and returns a copy, because the found pointer refers
        // into the local timeline, which is gone once the function returns.
        const auto selected = [apply, &store]() -> std::optional<Clip> {
            if (apply)
                if (const std::optional<Timeline> timeline = store.currentTimeline())
                    if (const Clip* clip = PanelApply::findClip(*timeline, apply().selectedClipID))
                        return *clip;
            return std::nullopt;
        };
        const std::optional<Clip> clip = selected();
        auto* panel = new ORYNColorBoardPanel(
            clip ? ColorBoardStore::storedPucks(*clip) : QMap<ColorBoardMode, ColorBoardStore::Pucks>{},
            clip ? ColorBoardStore::storedMode(*clip).value_or(ColorBoardMode::color) : ColorBoardMode::color,
            [apply](const ColorBoardStore& board, bool continuous) {
                const EffectWriterRow* row = EffectWriterRows::find(QStringLiteral("colorBoard"));
                if (!apply || !row)
                    return;
                // A drag folds into one "Color Board" step; Apply and the resets are their own.
                EffectWriterRow writer = *row;
                // The flag is set on a copy, so the registered row keeps its own value for later
                // calls.
                writer.coalesces = continuous;
                EffectWriterRows::apply(apply(), writer, board.argument());
            });
        // An undo, a redo or another selected clip shows that clip's board.
        const auto reload = [panel, selected] {
            // Without a selected clip an empty map is shown. Only the pucks are passed on, not the
            // clip's stored mode.
            const std::optional<Clip> now = selected();
            panel->showPucks(now ? ColorBoardStore::storedPucks(*now) : QMap<ColorBoardMode, ColorBoardStore::Pucks>{});
        };
        // Naming the panel as context object ends these connections when it is destroyed, so
        // reload never runs with a dangling panel pointer.
        QObject::connect(&store, &EditorStore::timelineChanged, panel, reload);
        QObject::connect(&store, &EditorStore::selectedClipIDsChanged, panel, reload);
        QObject::connect(&store, &EditorStore::selectedTimelineIDChanged, panel, reload);
        return panel;
    });
}
