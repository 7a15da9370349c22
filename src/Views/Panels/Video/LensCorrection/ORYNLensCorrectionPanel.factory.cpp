/*
 * Attaches the function that creates the Lens Correction panel and ties it to the editor store.
 * Reading goes from the selected clip's effect to settings; writing goes from settings through
 * JSON to the "lensCorrection" effect row. Three store signals repeat the reading, so the panel
 * follows the timeline and the selection.
 */
#include "Views/Panels/Video/LensCorrection/ORYNLensCorrectionPanel.h"
#include "Actions/Apply/PanelApply.h"
#include "Actions/EffectWriter/EffectWriterRows.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "Core/Engine/Picture/EffectNodeRegistry.h"
#include "Core/Engine/Picture/LensCorrectionNode.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/Video/LensCorrectionEditor.h"

ORYN_PANEL_FACTORY(ORYNLensCorrectionPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showLensCorrectionPanel"), [](const PanelContext& c) -> QWidget* {
        // Copied out of the context, because the closures below live on after this call has
        // returned.
        const auto apply = c.apply;
        EditorStore& store = c.store;
        // The selected clip's stored correction (its first enabled "lens_correction" effect).
        const auto stored = [apply, &store]() -> LensCorrectionSettings {
            // Each step can come up empty: no apply function, no timeline, no such clip, no
            // enabled effect, no node. All of these fall through to default settings, so a clip
            // whose correction effect is disabled shows the defaults too.
            if (apply)
                if (const std::optional<Timeline> timeline = store.currentTimeline())
                    if (const Clip* clip = PanelApply::findClip(*timeline, apply().selectedClipID))
                        if (const Effect* e =
                                EffectNodeRegistry::firstEnabled(clip->details().effects, LensCorrectionNode::kType))
                            if (const EffectNode* node = EffectNodeRegistry::shared().find(e->type))
                                return LensCorrectionNode::settingsOf(*node,
                                                                      EffectNodeRegistry::shared().sample(*e, 0));
            return {};
        };
        auto* panel = new ORYNLensCorrectionPanel(stored(), [apply](const LensCorrectionSettings& settings) {
            // Without an apply function, or when the settings give no JSON, the change is dropped
            // and nothing is written.
            if (!apply)
                return;
            if (const auto text = settings.toJson())
                EffectWriterRows::apply(apply(), QStringLiteral("lensCorrection"), Json::parse(text->toStdString()));
        });
        // An undo, a redo or another selected clip shows that clip's correction.
        const auto reload = [panel, stored] { panel->editor().show(stored()); };
        // The panel is the context object of these connections, so Qt drops them when it is
        // destroyed and reload cannot run on a deleted panel.
        QObject::connect(&store, &EditorStore::timelineChanged, panel, reload);
        QObject::connect(&store, &EditorStore::selectedClipIDsChanged, panel, reload);
        QObject::connect(&store, &EditorStore::selectedTimelineIDChanged, panel, reload);
        return panel;
    });
}
