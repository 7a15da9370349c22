/*
 * Attaches the function that builds the panel and connects its callbacks to the editor: one reads
 * the store's media assets, the other records a match.
 */
#include "Views/Panels/Color/ColorFingerprint/ORYNColorFingerprint.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "Core/Store/EditorStore.h"

ORYN_PANEL_FACTORY(ORYNColorFingerprint)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showColorFingerprintPanel"), [](const PanelContext& c) -> QWidget* {
        // The callbacks outlive this call, so they capture the store's address and a copy of
        // `apply` rather than `c`. Calling apply() inside the lambda gets the context at the time
        // of the match.
        EditorStore* store = &c.store;
        const auto apply = c.apply;
        return new ORYNColorFingerprint(
            c.jobs, [store] { return store->mediaAssets(); },
            [apply](const QList<ColorFingerprint>& group) { ORYNColorFingerprint::recordMatch(apply(), group); });
    });
}
