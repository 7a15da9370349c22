#include "Views/Panels/AI/SmartDialogue/ORYNSmartDialoguePanel.h"
#include "Core/Models/Timeline.h"
#include "Core/Store/EditorStore.h"
#include "Panels/PanelApplyContext.h"
#include "Panels/PanelContext.h"
#include "Panels/PanelRegistry.h"
#include "Panels/SmartDialogueCuts.h"

ORYN_PANEL_FACTORY(ORYNSmartDialoguePanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showSmartDialoguePanel"), [](const PanelContext& c) -> QWidget* {
        const std::optional<Timeline> timeline = c.store.currentTimeline();
        return new ORYNSmartDialoguePanel(
            SmartDialogueCuts::words(c.store), timeline ? timeline->frameRate : 30.0,
            [apply = c.apply](const QList<TranscriptWord>& struck) {
                // Locals only: the commit closes the card, which may take this callback with it.
                const QList<TranscriptWord> words = struck;
                if (apply)
                    SmartDialogueCuts::commit(apply(), words);
            },
            c.close);
    });
}
