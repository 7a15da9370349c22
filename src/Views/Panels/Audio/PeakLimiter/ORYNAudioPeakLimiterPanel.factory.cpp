/*
 * Attaches the function that creates the limiter panel with a new store, which the panel then
 * owns, and with what happens after "Apply Limiter": a status message, then closing.
 */
#include "Views/Panels/Audio/PeakLimiter/ORYNAudioPeakLimiterPanel.h"
#include "Actions/Apply/PanelApply.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "Core/Store/Audio/AudioPeakLimiterStore.h"

ORYN_PANEL_FACTORY(ORYNAudioPeakLimiterPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showAudioPeakLimiterPanel"), [](const PanelContext& c) -> QWidget* {
        // Copied because the click comes long after `c` is gone; calling it then fetches the
        // context of that moment.
        const auto apply = c.apply;
        return new ORYNAudioPeakLimiterPanel(new AudioPeakLimiterStore(c.store), [apply] {
            const PanelApplyContext context = apply();
            if (context.showStatus)
                context.showStatus(QStringLiteral("Peak limiter applied to the master."), WorkspaceActionTone::success);
            PanelApply::close(context, QStringLiteral("showAudioPeakLimiterPanel"));
        });
    });
}
