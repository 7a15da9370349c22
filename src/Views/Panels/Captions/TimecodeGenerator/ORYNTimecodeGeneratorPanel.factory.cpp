/*
 * Attaches the maker of the timecode panel to its flag and routes the panel's finished
 * configuration to the effect writer.
 */
#include "Views/Panels/Captions/TimecodeGenerator/ORYNTimecodeGeneratorPanel.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "Core/Models/Titles/TimecodeOverlayConfig.h"
#include "Views/Panels/Captions/TimecodeGenerator/TimecodeGeneratorEffectWriter.h"

ORYN_PANEL_FACTORY(ORYNTimecodeGeneratorPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showTimecodeGenPanel"), [](const PanelContext& c) -> QWidget* {
        // Copied out because the callback outlives this call, while c is only a reference.
        const auto apply = c.apply;
        return new ORYNTimecodeGeneratorPanel(&c.store, [apply](const TimecodeOverlayConfig& config) {
            TimecodeGeneratorEffectWriter::write(apply(), config);
        });
    });
}
