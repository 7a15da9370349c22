#include "Views/Panels/Video/TextureOverlay/ORYNTextureOverlayPanel.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_FACTORY(ORYNTextureOverlayPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showTextureOverlayPanel"),
                           [](const PanelContext&) -> QWidget* { return new ORYNTextureOverlayPanel; });
}
