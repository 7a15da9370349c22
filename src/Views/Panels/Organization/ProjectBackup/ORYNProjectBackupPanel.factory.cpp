/*
 * Attaches the function that creates the backup panel, joining the defaults-based backup store to
 * the editor. The panel gets two callbacks, one to read the open project and one to replace the
 * timeline; both hold the editor store by reference, so it must outlive the panel.
 */
#include "Views/Panels/Organization/ProjectBackup/ORYNProjectBackupPanel.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/History/OpenProjectPackages.h"
#include "Core/Store/History/ProjectBackupStore.h"
#include "Platform/Foundation/UserDefaults.h"

ORYN_PANEL_FACTORY(ORYNProjectBackupPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showProjectBackupPanel"), [](const PanelContext& c) -> QWidget* {
        EditorStore& store = c.store;
        std::shared_ptr<ProjectBackupStore> backups = ProjectBackupStore::forDefaults(UserDefaults::shared());
        return new ORYNProjectBackupPanel(
            store, backups,
            [&store] {
                // With no project open, a default-constructed BackupProject is returned.
                BackupProject project;
                if (const auto& open = store.project()) {
                    project.id = open->id;
                    project.name = open->name;
                    project.packagePath = OpenProjectPackages::path(open->id);
                }
                return project;
            },
            [&store](const Timeline& timeline) { store.replaceTimeline(timeline); });
    });
}
