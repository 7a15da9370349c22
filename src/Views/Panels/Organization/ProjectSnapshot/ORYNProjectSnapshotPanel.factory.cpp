/*
 * Builds the snapshot panel on request: it gives the panel sole ownership of a snapshot store on
 * the open project's package path and turns a restore into replaceTimeline on the editor store.
 */
#include "Views/Panels/Organization/ProjectSnapshot/ORYNProjectSnapshotPanel.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/History/OpenProjectPackages.h"
#include "Core/Store/History/ProjectSnapshotStore.h"

ORYN_PANEL_FACTORY(ORYNProjectSnapshotPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showProjectSnapshotPanel"), [](const PanelContext& c) -> QWidget* {
        EditorStore& store = c.store;
        // With no open project the path is an empty string and the panel is still built.
        const QString package = store.project() ? OpenProjectPackages::path(store.project()->id) : QString();
        // The restore lambda holds the editor store by reference, so that store must outlive the
        // panel.
        return new ORYNProjectSnapshotPanel(store, std::make_unique<ProjectSnapshotStore>(package),
                                            [&store](const Timeline& timeline) { store.replaceTimeline(timeline); });
    });
}
