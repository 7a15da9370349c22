/*
 * Creates the panel and connects it to the editor: ticks switch effects on the clip, Apply goes to
 * ColorFinaleApply, and the node list follows the store. The context is requested anew for each
 * action, so each works on the selection of that moment.
 */
#include "Views/Panels/Color/ColorFinale/ORYNColorFinalePanel.h"
#include "Actions/Apply/PanelApply.h"
#include "Actions/Handlers/EffectStackHandlers.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/EditorStore.h"
#include "Views/Panels/Color/ColorFinale/ColorFinaleApply.h"

ORYN_PANEL_FACTORY(ORYNColorFinalePanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showColorFinalePanel"), [](const PanelContext& c) -> QWidget* {
        const auto apply = c.apply;
        EditorStore& store = c.store;
        ColorFinaleActions actions;
        // The grade's id is used as the effect's id. Without an apply callback, the tick changes
        // only the panel's model.
        actions.onToggle = [apply](const QString& effectID, bool enabled) {
            if (apply)
                EffectStackHandlers::setEffectEnabled(apply(), effectID, enabled);
        };
        actions.onApply = [apply](const ColorFinaleModel& model) -> std::optional<QString> {
            if (!apply)
                return PanelApply::selectClipFirst();
            return ColorFinaleApply::apply(apply(), model);
        };
        auto* panel = new ORYNColorFinalePanel(std::move(actions));
        // The nodes are the selected clip's colour effects, kept current.
        const auto reload = [panel, apply, &store] {
            // Starts empty, so without a context, a timeline or a matching clip the panel's old
            // nodes are cleared.
            QList<ColorGrade> nodes;
            if (apply)
                if (const std::optional<Timeline> timeline = store.currentTimeline())
                    if (const Clip* clip = PanelApply::findClip(*timeline, apply().selectedClipID))
                        nodes = ColorFinaleModel::nodesOf(*clip);
            panel->model().setGrades(nodes);
        };
        // Run once by hand because the signals below report only later changes.
        reload();
        // The panel is the context object of all three connections, so Qt drops them when it is
        // destroyed and the captured pointer isn't used afterwards.
        QObject::connect(&store, &EditorStore::timelineChanged, panel, reload);
        QObject::connect(&store, &EditorStore::selectedClipIDsChanged, panel, reload);
        QObject::connect(&store, &EditorStore::selectedTimelineIDChanged, panel, reload);
        return panel;
    });
}
