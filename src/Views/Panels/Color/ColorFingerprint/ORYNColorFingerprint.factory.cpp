#include "Views/Panels/Color/ColorFingerprint/ORYNColorFingerprint.h"
#include "Core/Store/EditorStore.h"
#include "Panels/PanelContext.h"
#include "Panels/PanelRegistry.h"

ORYN_PANEL_FACTORY(ORYNColorFingerprint)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showColorFingerprintPanel"), [](const PanelContext& c) -> QWidget* {
        EditorStore* store = &c.store;
        const auto apply = c.apply;
        return new ORYNColorFingerprint(
            c.jobs, [store] { return store->mediaAssets(); },
            [apply](const QList<ColorFingerprint>& group) { ORYNColorFingerprint::recordMatch(apply(), group); });
    });
}
