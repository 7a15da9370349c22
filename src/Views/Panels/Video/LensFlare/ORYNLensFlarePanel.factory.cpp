/*
 * Attaches the function that builds the lens flare panel to the flag its descriptor declares.
 */
#include "Views/Panels/Video/LensFlare/ORYNLensFlarePanel.h"
#include "Actions/Apply/PanelApply.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_FACTORY(ORYNLensFlarePanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showLensFlarePanel"), [](const PanelContext& c) -> QWidget* {
        // The panel gets no parent here, so its owner is whoever calls the factory; the first
        // argument becomes its whyKept callback.
        return new ORYNLensFlarePanel(PanelApply::whyNoClipChangedLater(
            c.apply,
            {NLEClipType::video, NLEClipType::compound, NLEClipType::multicam, NLEClipType::generated,
             NLEClipType::generator},
            QStringLiteral("a flare is drawn on pictures"),
            QStringLiteral("flares and lens corrections from this panel are not drawn into clips")));
    });
}
