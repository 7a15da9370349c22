#include "Views/Panels/Captions/Timecode/ORYNTimecodePanel.h"
#include "Core/Models/CountdownLeaderSettings.h"
#include "Core/Models/TimecodeBurnInSettings.h"
#include "Panels/EffectWriterCallbacks.h"
#include "Panels/HostedPanelCallbacks.h"
#include "Panels/PanelContext.h"
#include "Panels/PanelRegistry.h"

ORYN_PANEL_FACTORY(ORYNTimecodePanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showTimecodePanel"), [](const PanelContext& c) -> QWidget* {
        const auto apply = c.apply;
        return new ORYNTimecodePanel(
            &c.store,
            [apply](const TimecodeBurnInSettings& settings) {
                EffectWriterCallbacks::timecodeBurnIn(apply(), settings);
            },
            [apply](const CountdownLeaderSettings& settings) {
                HostedPanelCallbacks::insertCountdownLeader(apply(), settings);
            });
    });
}
