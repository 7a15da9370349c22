/*
 * Builds the version panel over a store that uses the shared user defaults and the context's jobs,
 * with a restore handler that adds the version as a branch, reports it and closes the panel.
 */
#include "Views/Panels/Organization/ProjectVersion/ORYNProjectVersionPanel.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/History/ProjectVersionStore.h"
#include "Platform/Foundation/UserDefaults.h"

ORYN_PANEL_FACTORY(ORYNProjectVersionPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showProjectVersionPanel"), [](const PanelContext& c) -> QWidget* {
        return new ORYNProjectVersionPanel(
            c.store, std::make_unique<ProjectVersionStore>(UserDefaults::shared(), &c.jobs),
            [apply = c.apply, close = c.close](const ProjectVersion& version, const Timeline& branch) {
                if (!apply)
                    return;
                // The target is asked for at restore time, not when the panel is built, so the
                // branch goes to the store that apply returns then.
                PanelApplyContext context = apply();
                // If the branch is not added, the message and the close are skipped and the panel
                // stays open.
                if (!ProjectVersionStore::addBranch(context.store, branch))
                    return;
                if (context.showStatus)
                    context.showStatus(QStringLiteral("Restored '%1' to a new branch.").arg(version.name),
                                       WorkspaceActionTone::success);
                if (close)
                    close();
            });
    });
}
