/*
 * Builds the Auto Color panel from the editor's current selection. The clip's media is resolved
 * first, then the preview frame and timeline scene are added when a clip and a usable frame rate
 * exist. The panel is created in either case, with an empty clip when there is no source to
 * analyse.
 */
#include "Views/Panels/Color/AutoColor/ORYNAutoColorPanel.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "Core/Models/Project/Project.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/Audio/SelectedClipMedia.h"
#include "Core/Store/EditorStore.h"

ORYN_PANEL_FACTORY(ORYNAutoColorPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showAutoColorPanel"), [](const PanelContext& c) -> QWidget* {
        std::optional<ORYNAutoColorPanel::AutoColorClip> clip;
        const auto media = SelectedClipMedia::of(c.store);
        if (const auto source = ClipAnalysisSource::of(media)) {
            clip = ORYNAutoColorPanel::AutoColorClip{*source, media->asset.name, std::nullopt};
            const auto selected = c.store.selectedClip();
            const auto timeline = c.store.currentTimeline();
            // A frame rate above zero is required because the offset is divided by it below.
            if (selected && timeline && timeline->frameRate > 0) {
                // The playhead's frame when it is on the clip, else the clip's middle.
                qint64 into = c.store.playheadFrame() - selected->timelineStartFrame;
                // The end is exclusive: for a clip at frame 100 lasting 50, playhead 120 gives 20,
                // while 150 gives 50 and falls back to 25.
                if (into < 0 || into >= selected->durationFrames)
                    into = selected->durationFrames / 2;
                // Converted to double before dividing, so part seconds survive: 20 frames at 25
                // per second give 0.8.
                clip->playheadSeconds = double(into) / timeline->frameRate;
                AutoColorPreviewScene scene;
                scene.timeline = *timeline;
                for (const MediaAsset& a : c.store.mediaAssets())
                    if (!scene.assets.contains(a.id))
                        scene.assets.insert(a.id, a);
                if (const auto& project = c.store.project(); project && project->compoundTimelines)
                    scene.compounds = *project->compoundTimelines;
                scene.clipID = selected->id;
                scene.frame = selected->timelineStartFrame + into;
                clip->scene = std::move(scene);
            }
        }
        // Copied out of the context because the callback runs later, when the user applies;
        // apply() is called then, not now.
        const auto apply = c.apply;
        return new ORYNAutoColorPanel(c.jobs, clip, [apply](const AutoColorResult& result, double strength) {
            ORYNAutoColorPanel::recordColor(apply(), result, strength);
        });
    });
}
