#include "Views/Panels/Audio/BeatSync/ORYNBeatSyncPanel.h"
#include "AI/Agent/AITimelineAgent.h"
#include "Actions/Apply/PanelApply.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "Core/Store/Audio/BeatSyncModel.h"
#include "Core/Store/EditorStore.h"
#include "Platform/Foundation/CountText.h"

ORYN_PANEL_FACTORY(ORYNBeatSyncPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showBeatSyncPanel"), [](const PanelContext& c) -> QWidget* {
        auto* model = new BeatSyncModel(c.store, c.scheduler);
        const auto close = c.close;
        const auto apply = c.apply;
        return new ORYNBeatSyncPanel(
            model,
            [model, close, apply] {
                const qsizetype beats = model->beatFrames().size();
                const bool applied = model->apply(&AITimelineAgent::applyBeatSyncOn);
                if (apply) {
                    const PanelApplyContext context = apply();
                    if (context.showStatus)
                        context.showStatus(applied ? QStringLiteral("Beat sync: ") + CountText::of(beats, u"beat")
                                                   + QStringLiteral(" marked.")
                                                   : QStringLiteral("No beats to sync to: detect or tap the beats "
                                                                    "first."),
                                           applied ? WorkspaceActionTone::success : WorkspaceActionTone::blocked);
                }
                // Without beats the panel stays open, where they are found or tapped.
                if (applied && close)
                    close();
            },
            close);
    });
}
