/*
 * Attaches the function that builds the clip history panel with a history store of its own, and
 * supplies the handler that reverts a clip and reports the outcome.
 */
#include "Views/Panels/Organization/ClipHistory/ORYNClipHistoryPanel.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/History/ClipHistoryStore.h"
#include "Core/Store/History/OpenProjectPackages.h"
#include "Core/Store/History/UndoStepTimes.h"

ORYN_PANEL_FACTORY(ORYNClipHistoryPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showClipHistoryPanel"), [](const PanelContext& c) -> QWidget* {
        EditorStore& store = c.store;
        UndoStepTimes::of(store);
        const QString package = store.project() ? OpenProjectPackages::path(store.project()->id) : QString();
        // The handler outlives this call, so it keeps its own copy of c.apply.
        return new ORYNClipHistoryPanel(
            store, std::make_unique<ClipHistoryStore>(package, &c.jobs), [apply = c.apply](const HistoryEntry& entry) {
                if (!apply)
                    return;
                // The context is fetched at each revert, not when the panel is built.
                PanelApplyContext context = apply();
                // A returned value is the reason for refusal and is shown as blocked; no value
                // means success and the fixed message.
                const auto refused = ClipHistoryStore::revert(context.store, entry);
                if (context.showStatus)
                    context.showStatus(refused.value_or(QStringLiteral("Reverted to selected history state.")),
                                       refused ? WorkspaceActionTone::blocked : WorkspaceActionTone::success);
            });
    });
}
