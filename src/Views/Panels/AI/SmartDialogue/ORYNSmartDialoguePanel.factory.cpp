#include "Views/Panels/AI/SmartDialogue/ORYNSmartDialoguePanel.h"
#include "Actions/Apply/PanelApplyContext.h"
#include "Actions/Handlers/SmartDialogueCuts.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/EditorStore.h"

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
