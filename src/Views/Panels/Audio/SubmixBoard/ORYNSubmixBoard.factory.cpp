#include "Views/Panels/Audio/SubmixBoard/ORYNSubmixBoard.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "Core/Store/Audio/AudioMixStore.h"

ORYN_PANEL_FACTORY(ORYNSubmixBoard)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showSubmixBoardPanel"), [](const PanelContext& c) -> QWidget* {
        auto* panel = new ORYNSubmixBoard(MixerPanelBinding::forStore(c.store), c.scheduler);
        // Edits, undo and redo across a mixer step, and a project's mixers loading.
        QObject::connect(&AudioMixStore::of(c.store), &AudioMixStore::changed, panel, &ORYNSubmixBoard::sync);
        return panel;
    });
}
