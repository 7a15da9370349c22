#include "Views/Panels/Video/Scaler/ORYNVideoScalerPanel.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "Core/Store/Video/VideoScalerStore.h"
#include "Views/Panels/Video/Scaler/VideoScalerEffectWriter.h"

// The scaler's configuration lives as long as the session, so closing and reopening
// the panel keeps the user's last values; the reframe context is read from the
// selection each time the panel opens.
ORYN_PANEL_FACTORY(ORYNVideoScalerPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showVideoScalerPanel"), [](const PanelContext& c) -> QWidget* {
        VideoScalerStore* store =
            c.session ? c.session->findChild<VideoScalerStore*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
        if (!store)
            store = new VideoScalerStore(c.session);
        store->setReframeContext(VideoScalerStore::contextFor(c.store));
        const auto apply = c.apply;
        return new ORYNVideoScalerPanel(
            store, [apply](const ScalerConfig& config) { VideoScalerEffectWriter::write(apply(), config); });
    });
}
