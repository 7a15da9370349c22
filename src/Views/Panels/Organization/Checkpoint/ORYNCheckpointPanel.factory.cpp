#include "Views/Panels/Organization/Checkpoint/ORYNCheckpointPanel.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/History/CheckpointFork.h"
#include "Core/Store/History/OpenProjectPackages.h"
#include "Panels/PanelContext.h"
#include "Panels/PanelRegistry.h"

ORYN_PANEL_FACTORY(ORYNCheckpointPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showCheckpointPanel"), [](const PanelContext& c) -> QWidget* {
        EditorStore& store = c.store;
        const QString package = store.project() ? OpenProjectPackages::path(store.project()->id) : QString();
        return new ORYNCheckpointPanel(
            store, CheckpointStore::forPackage(package),
            [&store](const Timeline& timeline) { CheckpointStore::restoreInto(store, timeline); },
            [&store](const Timeline& timeline, const ProjectCheckpoint& cp) -> CheckpointStore::ForkResult {
                if (!store.project())
                    return std::unexpected(QStringLiteral("No project is open."));
                return CheckpointFork::fork(*store.project(), timeline, cp.name);
            });
    });
}
