#include "Views/Panels/Video/TextureOverlay/ORYNTextureOverlayPanel.h"
#include "Panels/PanelContext.h"
#include "Panels/PanelRegistry.h"

ORYN_PANEL_FACTORY(ORYNTextureOverlayPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showTextureOverlayPanel"),
                           [](const PanelContext&) -> QWidget* { return new ORYNTextureOverlayPanel; });
}
