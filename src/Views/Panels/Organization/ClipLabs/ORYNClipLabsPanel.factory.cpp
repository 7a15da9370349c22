/*
 * Attaches the function that creates the panel under the descriptor's flag, giving each panel its
 * own ClipLabsStore.
 */
#include "Views/Panels/Organization/ClipLabs/ORYNClipLabsPanel.h"
#include "Actions/Handlers/SuggestedCuts.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "Core/Store/Organization/ClipLabsStore.h"

ORYN_PANEL_FACTORY(ORYNClipLabsPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showClipLabsPanel"), [](const PanelContext& c) -> QWidget* {
        ORYNClipLabsPanel::CutsHandler cuts;
        // Without `apply` the handler stays empty and the panel disables its button. The copied
        // `apply` is called at each click, not now.
        if (c.apply)
            cuts = [apply = c.apply](const QList<qint64>& frames) { SuggestedCuts::apply(apply(), frames); };
        return new ORYNClipLabsPanel(c.store, std::make_unique<ClipLabsStore>(), std::move(cuts));
    });
}
