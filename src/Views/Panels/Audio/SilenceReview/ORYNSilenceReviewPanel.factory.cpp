#include "Views/Panels/Audio/SilenceReview/ORYNSilenceReviewPanel.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "Core/Learning/LearningModuleStore.h"
#include "Core/Store/Audio/SilenceReviewModel.h"
#include "Core/Store/EditorStore.h"

ORYN_PANEL_FACTORY(ORYNSilenceReviewPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showSilencePanel"), [](const PanelContext& c) -> QWidget* {
        const double threshold = LearningModuleStore::shared().resolveThresholds().silenceDBThreshold;
        auto* model = new SilenceReviewModel(c.store, threshold);
        const auto close = c.close;
        const auto apply = c.apply;
        auto* panel = new ORYNSilenceReviewPanel(
            model,
            [model, close, apply] {
                if (!model->cleanUp())
                    return; // nothing approved: the strip stays
                if (apply) {
                    const PanelApplyContext context = apply();
                    if (context.showStatus)
                        context.showStatus(QStringLiteral("Dialogue cleaned up."), WorkspaceActionTone::success);
                }
                if (close)
                    close();
            },
            close);
        // A fresh scan each time the strip opens (the list of the last one shows meanwhile).
        model->scan();
        return panel;
    });
}
