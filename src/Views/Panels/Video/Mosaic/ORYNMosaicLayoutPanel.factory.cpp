/*
 * Attaches the mosaic panel's builder to its flag and routes the applied cells to the effect
 * writer.
 */
#include "Views/Panels/Video/Mosaic/ORYNMosaicLayoutPanel.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "Core/Models/Workspace/LayoutCell.h"
#include "Views/Panels/Video/Mosaic/MosaicLayoutEffectWriter.h"

ORYN_PANEL_FACTORY(ORYNMosaicLayoutPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showMosaicLayoutPanel"), [](const PanelContext& c) -> QWidget* {
        // Copied so the handler holds no reference to `c`; apply() is called afresh at each press.
        const auto apply = c.apply;
        return new ORYNMosaicLayoutPanel(&c.store, [apply](const QList<LayoutCell>& cells, double cellGap) {
            MosaicLayoutEffectWriter::write(apply(), cells, cellGap);
        });
    });
}
