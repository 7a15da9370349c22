/*
 * Builds the Clipboard History panel over the editor store's history and supplies the paste step
 * the panel leaves to its caller. That step finds the target clips, pastes, reports the outcome
 * and closes the panel.
 */
#include "Views/Panels/Organization/ClipboardHistory/ORYNClipboardHistoryPanel.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/History/ClipboardHistoryStore.h"
#include "Platform/Foundation/CountText.h"

ORYN_PANEL_FACTORY(ORYNClipboardHistoryPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showClipboardHistoryPanel"), [](const PanelContext& c) -> QWidget* {
        return new ORYNClipboardHistoryPanel(
            ClipboardHistoryStore::of(c.store), [apply = c.apply, close = c.close](const ClipboardEntry& entry) {
                if (!apply)
                    return;
                // Fetched on each paste, so the targets follow the current selection and not the
                // one at opening.
                PanelApplyContext context = apply();
                QList<QString> targets(context.store.selectedClipIDs().cbegin(),
                                       context.store.selectedClipIDs().cend());
                // A multiple selection wins; the single selected clip is used when that set is
                // empty. With neither, a message is shown and the panel stays open for another
                // try.
                if (targets.isEmpty() && !context.selectedClipID.isEmpty())
                    targets = {context.selectedClipID};
                if (targets.isEmpty()) {
                    if (context.showStatus)
                        context.showStatus(QStringLiteral("Select a clip to paste onto first."),
                                           WorkspaceActionTone::blocked);
                    return;
                }
                const qsizetype pasted = ClipboardHistoryStore::paste(context.store, entry, targets);
                if (context.showStatus)
                    context.showStatus(
                        QStringLiteral("Pasted %1 onto %2.").arg(entry.title, CountText::of(pasted, u"clip")),
                        WorkspaceActionTone::success);
                if (close)
                    close();
            });
    });
}
