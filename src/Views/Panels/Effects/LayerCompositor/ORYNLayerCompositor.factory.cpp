/*
 * Builds the Layer Compositor widget and ties it to the editor store. The panel pulls the current
 * timeline through one closure and sends a pressed mode through another, which passes the mode's
 * name to the effect writer.
 */
#include "Views/Panels/Effects/LayerCompositor/ORYNLayerCompositor.h"

#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/EditorStore.h"
#include "Views/Panels/Effects/LayerCompositor/LayerCompositorEffectWriter.h"

ORYN_PANEL_FACTORY(ORYNLayerCompositor)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showLayerCompositorPanel"), [](const PanelContext& c) -> QWidget* {
        // The closures outlive this call, so they capture the store itself and a copy of apply,
        // not the context c.
        EditorStore& store = c.store;
        const auto apply = c.apply;
        auto* panel = new ORYNLayerCompositor([&store] { return store.currentTimeline(); },
                                              [apply](const QString& clipID, BlendFormula mode, double opacity) {
                                                  // The context is fetched anew for each press; with
                                                  // no apply function the press does nothing.
                                                  if (apply)
                                                      LayerCompositorEffectWriter::write(
                                                          apply(), clipID, BlendFormulas::nameOf(mode), opacity);
                                              });
        // The rows follow the document: an applied mode, an undo, another timeline.
        QObject::connect(&store, &EditorStore::timelineChanged, panel, [panel] { panel->refresh(); });
        // Passing the panel as context object ends the connection when the panel is destroyed.
        QObject::connect(&store, &EditorStore::selectedTimelineIDChanged, panel, [panel] { panel->refresh(); });
        return panel;
    });
}
