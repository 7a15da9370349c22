#include "Views/Panels/Captions/TimecodeGenerator/ORYNTimecodeGeneratorPanel.h"
#include "Core/Models/TimecodeOverlayConfig.h"
#include "Panels/EffectWriterCallbacks.h"
#include "Panels/PanelContext.h"
#include "Panels/PanelRegistry.h"

ORYN_PANEL_FACTORY(ORYNTimecodeGeneratorPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showTimecodeGenPanel"), [](const PanelContext& c) -> QWidget* {
        const auto apply = c.apply;
        return new ORYNTimecodeGeneratorPanel(&c.store, [apply](const TimecodeOverlayConfig& config) {
            EffectWriterCallbacks::timecodeOverlay(apply(), config);
        });
    });
}
