/*
 * Attaches the function that builds the burn-in panel and wires its two callbacks to the effect
 * writer and the countdown leader handler.
 */
#include "Views/Panels/Captions/Timecode/ORYNTimecodePanel.h"
#include "Actions/Handlers/HostedPanelCallbacks.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "Core/Models/Titles/CountdownLeaderSettings.h"
#include "Core/Models/Titles/TimecodeBurnInSettings.h"
#include "Views/Panels/Captions/Timecode/TimecodeBurnInEffectWriter.h"

ORYN_PANEL_FACTORY(ORYNTimecodePanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showTimecodePanel"), [](const PanelContext& c) -> QWidget* {
        // Copied because the callbacks outlive this call and must not refer to c. Each one calls
        // apply() when it runs, not when the panel is built.
        const auto apply = c.apply;
        return new ORYNTimecodePanel(
            &c.store,
            [apply](const TimecodeBurnInSettings& settings) { TimecodeBurnInEffectWriter::write(apply(), settings); },
            [apply](const CountdownLeaderSettings& settings) {
                HostedPanelCallbacks::insertCountdownLeader(apply(), settings);
            });
    });
}
