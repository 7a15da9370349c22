#include "Views/Panels/Titles/TitleAnimator/ORYNTitleAnimatorPanel.h"
#include "Actions/Apply/PanelApply.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_FACTORY(ORYNTitleAnimatorPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showTitleAnimatorPanel"), [](const PanelContext& c) -> QWidget* {
        const auto apply = c.apply;
        return new ORYNTitleAnimatorPanel(
            c.scheduler,
            [apply](const QString& message) {
                const PanelApplyContext context = apply();
                if (context.showStatus)
                    context.showStatus(message, WorkspaceActionTone::info);
            },
            PanelApply::whyNoClipChangedLater(
                apply, {NLEClipType::title}, QStringLiteral("an animation moves titles"),
                QStringLiteral("this panel's animation is not written to clips; Title Animations animates a title")));
    });
}
