/*
 * Builds the stabilization panel when its flag is shown, seeding it with the selected clip's
 * current settings and wiring its changes to the effect writer. With no selected clip, or no
 * stabilization effect on it, the panel starts from default settings.
 */
#include "Views/Panels/Video/Stabilization/ORYNStabilizationPanel.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "Core/Engine/Analysis/StabilizationPasses.h"
#include "Core/Engine/Picture/EffectNodeRegistry.h"
#include "Core/Engine/Picture/StabilizationNode.h"
#include "Core/Models/Timeline/Clip.h"
#include "Core/Store/Audio/SelectedClipMedia.h"
#include "Core/Store/EditorStore.h"
#include "Views/Panels/Video/Stabilization/StabilizationEffectWriter.h"

ORYN_PANEL_FACTORY(ORYNStabilizationPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showStabilizationPanel"), [](const PanelContext& c) -> QWidget* {
        // Copied so that the commit callback, which outlives this call, does not refer to c.
        const auto apply = c.apply;
        // The panel opens on what the clip already has.
        StabilizationSettings settings;
        if (const std::optional<Clip> clip = c.store.selectedClip()) {
            const EffectNodeRegistry& nodes = EffectNodeRegistry::shared();
            for (const Effect& effect : clip->details().effects) {
                // The first stabilization effect in the clip's order wins, read as sampled at 0.
                if (effect.type == StabilizationNode::kType) {
                    settings = StabilizationNode::settingsOf(nodes.sample(effect, 0));
                    break;
                }
            }
        }
        return new ORYNStabilizationPanel(
            c.jobs, StabilizationPasses::shared(), settings, ClipAnalysisSource::of(SelectedClipMedia::of(c.store)),
            [apply](const StabilizationSettings& s) { StabilizationEffectWriter::write(apply(), s); });
    });
}
