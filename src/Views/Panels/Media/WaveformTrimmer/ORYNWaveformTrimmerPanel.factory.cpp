/*
 * Builds the waveform trimmer widget when the registry asks for the panel behind its flag. The
 * start values come from the context of the selected clip, the media from that clip's asset in the
 * project, and both go into a model that the widget then owns. Without a clip or a matching asset
 * the model is still made, with no media.
 */
#include "Views/Panels/Media/WaveformTrimmer/ORYNWaveformTrimmerPanel.h"
#include "Actions/Handlers/TrimRenameHandlers.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "Core/Engine/Timeline/TimelineAccess.h"
#include "Core/Learning/LearningModuleStore.h"
#include "Core/Models/Project/Project.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/EditorStore.h"
#include "Media/Editing/WaveformTrimmerModel.h"

ORYN_PANEL_FACTORY(ORYNWaveformTrimmerPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showWaveformTrimmerPanel"), [](const PanelContext& c) -> QWidget* {
        const PanelApplyContext context = c.apply ? c.apply() : PanelApplyContext{c.store, {}, {}, {}};
        const TrimRenameHandlers::WaveformTrimInputs inputs = TrimRenameHandlers::waveformTrimInputs(context);
        // The media of the clip the trim acts on (the inspector clip).
        std::optional<MediaAsset> asset;
        // This local copy keeps the timeline alive while clip, a pointer into it, is read; only
        // the copied asset goes on.
        const std::optional<Timeline> timeline = c.store.currentTimeline();
        const Clip* clip =
            timeline && !context.selectedClipID.isEmpty() ? findClip(*timeline, context.selectedClipID) : nullptr;
        if (clip && clip->assetId && c.store.project())
            for (const MediaAsset& a : c.store.project()->mediaAssets)
                if (a.id == *clip->assetId) {
                    asset = a;
                    break;
                }
        const double threshold = LearningModuleStore::shared().resolveThresholds().silenceDBThreshold;
        auto model = std::make_unique<WaveformTrimmerModel>(asset, inputs.initialIn, inputs.initialOut,
                                                            inputs.frameRate, threshold, c.jobs);
        // Asks for the context again at commit, so the trim meets the selection of that moment,
        // while the frame rate stays the one from opening.
        model->setOnCommit([apply = c.apply, rate = inputs.frameRate](double in, double out) {
            if (apply)
                TrimRenameHandlers::waveformTrim(apply(), in, out, rate);
        });
        return new ORYNWaveformTrimmerPanel(std::move(model));
    });
}
