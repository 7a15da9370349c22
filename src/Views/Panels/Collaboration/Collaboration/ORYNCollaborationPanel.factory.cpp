/*
 * Attaches the function that makes the panel under the flag its descriptor declares, and prepares
 * the session's comment store with an author name and its sync before the panel sees it.
 */
#include "Views/Panels/Collaboration/Collaboration/ORYNCollaborationPanel.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "Core/Store/AccountStore.h"
#include "Core/Store/Collaboration/ReviewCommentStore.h"
#include "Core/Store/Collaboration/ReviewCommentSync.h"

ORYN_PANEL_FACTORY(ORYNCollaborationPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showCollaborationPanel"), [](const PanelContext& c) -> QWidget* {
        // The comments belong to the session's project, not to the panel: they and
        // their sync stay when the panel closes.
        ReviewCommentStore& comments = ReviewCommentStore::of(c.store);
        // The name is empty when nobody is signed in or the account has no display name.
        comments.setAuthorSource([] {
            const AccountStore& account = AccountStore::shared();
            return account.isAuthenticated() ? account.session().displayName.value_or(QString()) : QString();
        });
        ReviewCommentSync::attach(comments);
        // Copied because the panel's callback runs long after `c` has gone out of scope.
        const auto apply = c.apply;
        return new ORYNCollaborationPanel(c.store, comments, [apply](const QString& message) {
            apply().showStatus(message, WorkspaceActionTone::warning);
        });
    });
}
