/*
 * Attaches the Auto Subtitles panel's constructor to its flag; the panel keeps a reference to the
 * store passed in.
 */
#include "Views/Panels/AI/AutoSubtitles/ORYNAutoSubtitlesPanel.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_FACTORY(ORYNAutoSubtitlesPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showAutoSubtitlesPanel"),
                           [](const PanelContext& c) -> QWidget* { return new ORYNAutoSubtitlesPanel(c.store); });
}
