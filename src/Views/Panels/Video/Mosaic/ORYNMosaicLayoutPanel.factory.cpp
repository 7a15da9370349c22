#include "Views/Panels/Video/Mosaic/ORYNMosaicLayoutPanel.h"
#include "Actions/EffectWriter/EffectWriterCallbacks.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "Core/Models/Workspace/LayoutCell.h"

ORYN_PANEL_FACTORY(ORYNMosaicLayoutPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showMosaicLayoutPanel"), [](const PanelContext& c) -> QWidget* {
        const auto apply = c.apply;
        return new ORYNMosaicLayoutPanel(&c.store, [apply](const QList<LayoutCell>& cells, double cellGap) {
            EffectWriterCallbacks::mosaicLayout(apply(), cells, cellGap);
        });
    });
}
