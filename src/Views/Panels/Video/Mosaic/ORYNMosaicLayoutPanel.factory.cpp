#include "Views/Panels/Video/Mosaic/ORYNMosaicLayoutPanel.h"
#include "Core/Models/LayoutCell.h"
#include "Panels/EffectWriterCallbacks.h"
#include "Panels/PanelContext.h"
#include "Panels/PanelRegistry.h"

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
