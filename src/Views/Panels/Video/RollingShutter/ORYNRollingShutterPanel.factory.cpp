/*
 * Attaches the function that builds the panel under the showRollingShutterPanel key and wires its
 * apply callback to the effect writer.
 */
#include "Views/Panels/Video/RollingShutter/ORYNRollingShutterPanel.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "Core/Store/Audio/SelectedClipMedia.h"
#include "Views/Panels/Video/RollingShutter/RollingShutterEffectWriter.h"

ORYN_PANEL_FACTORY(ORYNRollingShutterPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showRollingShutterPanel"), [](const PanelContext& c) -> QWidget* {
        // Copied out of the context because the callback outlives this call; apply() then runs at
        // each correction, not at creation.
        const auto apply = c.apply;
        return new ORYNRollingShutterPanel(
            c.jobs, ClipAnalysisSource::of(SelectedClipMedia::of(c.store)),
            [apply](const RollingShutterConfig& config) { RollingShutterEffectWriter::write(apply(), config); });
    });
}
