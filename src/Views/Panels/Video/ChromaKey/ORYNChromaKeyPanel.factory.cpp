#include "Views/Panels/Video/ChromaKey/ORYNChromaKeyPanel.h"

#include "Actions/Apply/PanelApply.h"
#include "Actions/EffectWriter/EffectWriterRows.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/Compositing/ViewerColorSample.h"
#include "Core/Store/EditorStore.h"

#include <QPointer>

#include <memory>

ORYN_PANEL_FACTORY(ORYNChromaKeyPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showChromaKeyPanel"), [](const PanelContext& c) -> QWidget* {
        const auto apply = c.apply;
        EditorStore& store = c.store;
        // The selected clip's key, so a reopened panel never writes defaults over it.
        const auto stored = [apply, &store]() -> ChromaKeySettings {
            if (apply)
                if (const std::optional<Timeline> timeline = store.currentTimeline())
                    if (const Clip* clip = PanelApply::findClip(*timeline, apply().selectedClipID))
                        return ChromaKeySettings::fromEffects(clip->details().effects);
            return {};
        };
        // "Sample" waits for a click on the viewer's picture; the panel takes the colour.
        auto target = std::make_shared<QPointer<ORYNChromaKeyPanel>>();
        const auto sample = [&store, target] {
            if (ORYNChromaKeyPanel* into = *target)
                ViewerColorSample::of(store).request(into, [target](const QColor& colour) {
                    if (ORYNChromaKeyPanel* panel = *target)
                        panel->takeSample(colour);
                });
        };
        auto* panel = new ORYNChromaKeyPanel(
            stored(),
            [apply](const ChromaKeySettings& settings) {
                if (!apply)
                    return;
                Json json;
                if (!toJson(settings, json))
                    return;
                // The panel stays open while the key is tuned: it has no close button of
                // its own, and every change commits.
                PanelApplyContext context = apply();
                context.closePanel = {};
                EffectWriterRows::apply(context, QStringLiteral("chromaKey"), json);
            },
            sample);
        *target = panel;
        const auto reload = [panel, stored] { panel->show(stored()); };
        QObject::connect(&store, &EditorStore::timelineChanged, panel, reload);
        QObject::connect(&store, &EditorStore::selectedClipIDsChanged, panel, reload);
        QObject::connect(&store, &EditorStore::selectedTimelineIDChanged, panel, reload);
        return panel;
    });
}
