#include "Views/Panels/Captions/Timecode/ORYNTimecodePanel.h"
#include "Core/Models/CountdownLeaderSettings.h"
#include "Core/Models/TimecodeBurnInSettings.h"
#include "Panels/HostedPanelCallbacks.h"
#include "Panels/PanelApply.h"
#include "Panels/PanelContext.h"
#include "Panels/PanelRegistry.h"

ORYN_PANEL_FACTORY(ORYNTimecodePanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showTimecodePanel"), [](const PanelContext& c) -> QWidget* {
        const auto apply = c.apply;
        const QString flag = c.flag;
        return new ORYNTimecodePanel(
            &c.store,
            [apply, flag](const TimecodeBurnInSettings& settings) {
                const PanelApplyContext context = apply();
                PanelApply::forwardThenClose(
                    context, flag, [&] { HostedPanelCallbacks::handleApplyTimecodeBurnIn(context, settings); });
            },
            [apply](const CountdownLeaderSettings& settings) {
                HostedPanelCallbacks::insertCountdownLeader(apply(), settings);
            });
    });
}
