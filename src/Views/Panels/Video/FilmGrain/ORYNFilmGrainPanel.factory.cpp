/*
 * Builds the film grain panel and ties it to the editor store in both directions. The selected
 * clip's stored look fills the panel at the start and again after timeline or selection changes,
 * while edits go out as JSON through the "filmGrain" effect row.
 */
#include "Views/Panels/Video/FilmGrain/ORYNFilmGrainPanel.h"
#include "Actions/Apply/PanelApply.h"
#include "Actions/EffectWriter/EffectWriterRows.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "Core/Engine/Picture/EffectNodeRegistry.h"
#include "Core/Engine/Picture/FilmLookNode.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/Video/FilmLookEditor.h"

ORYN_PANEL_FACTORY(ORYNFilmGrainPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showFilmGrainPanel"), [](const PanelContext& c) -> QWidget* {
        // Copied, because the lambdas below outlive this call and its context argument. The store
        // is held by reference and so has to outlive the panel.
        const auto apply = c.apply;
        EditorStore& store = c.store;
        // The selected clip's stored look (its first enabled "film_grain" effect).
        const auto stored = [apply, &store]() -> FilmLookSettings {
            // The nesting keeps the local timeline alive while the clip and effect found in it are
            // read. A miss at any step ends in the default look below.
            if (apply)
                if (const std::optional<Timeline> timeline = store.currentTimeline())
                    if (const Clip* clip = PanelApply::findClip(*timeline, apply().selectedClipID))
                        if (const Effect* e =
                                EffectNodeRegistry::firstEnabled(clip->details().effects, FilmLookNode::kType))
                            if (const EffectNode* node = EffectNodeRegistry::shared().find(e->type))
                                return FilmLookNode::settingsOf(*node, EffectNodeRegistry::shared().sample(*e, 0));
            return {};
        };
        auto* panel = new ORYNFilmGrainPanel(stored(), [apply](const FilmLookSettings& settings) {
            if (!apply)
                return;
            // A look that yields no JSON text writes nothing.
            if (const auto text = settings.toJson())
                EffectWriterRows::apply(apply(), QStringLiteral("filmGrain"), Json::parse(text->toStdString()));
        });
        // An undo, a redo or another selected clip shows that clip's look.
        const auto reload = [panel, stored] { panel->editor().show(stored()); };
        // With the panel as context object, Qt drops these connections when it is destroyed, so
        // reload does not run on a dead pointer.
        QObject::connect(&store, &EditorStore::timelineChanged, panel, reload);
        QObject::connect(&store, &EditorStore::selectedClipIDsChanged, panel, reload);
        QObject::connect(&store, &EditorStore::selectedTimelineIDChanged, panel, reload);
        return panel;
    });
}
