/*
 * Attaches the function that builds the colorize panel. The panel's callback calls apply() anew on
 * each use and passes the result on with the hints, style and strengths.
 */
#include "Views/Panels/AI/Colorize/ORYNAIColorizePanel.h"
#include "Actions/Handlers/AIVisionCallbacks.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_FACTORY(ORYNAIColorizePanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showAIColorizePanel"), [](const PanelContext& c) -> QWidget* {
        // Copied out because the callback outlives this call, while c is only a reference.
        const auto apply = c.apply;
        return new ORYNAIColorizePanel(
            c.store,
            [apply](const QList<ColorHint>& hints, ColorizationStyle style, double saturation, double contrast) {
                AIVisionCallbacks::colorize(apply(), hints, style, saturation, contrast);
            });
    });
}
