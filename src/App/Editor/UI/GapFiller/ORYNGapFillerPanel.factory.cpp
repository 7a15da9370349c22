#include "Views/Panels/Timeline/GapFiller/ORYNGapFillerPanel.h"
#include "App/Editor/EditorSession.h"
#include "Core/Store/TimelineTools/GapFillerStore.h"
#include "Panels/PanelContext.h"
#include "Panels/PanelRegistry.h"
#include "Panels/StorylineRepackHandlers.h"

#include <QPointer>

// B-roll comes from the browser's selected clip, which the window keeps.
ORYN_PANEL_FACTORY(ORYNGapFillerPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showGapFillerPanel"), [](const PanelContext& c) -> QWidget* {
        QPointer<EditorSession> session = qobject_cast<EditorSession*>(c.session);
        const auto apply = c.apply;
        auto filler = [apply, session](const GapInfo& gap, GapFillPanelMode mode) {
            const QString asset = session ? session->windowState().selectedBrowserAssetID : QString();
            return StorylineRepackHandlers::fillGapClip(apply(), gap.clipID, mode, asset);
        };
        return new ORYNGapFillerPanel(std::make_unique<GapFillerStore>(c.store, filler));
    });
}
