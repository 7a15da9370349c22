/*
 * Attaches the function that builds the checkpoint panel, pairing each editor store with a
 * checkpoint store that outlives the panel. The handlers it passes in do the real restore and fork
 * on the editor store.
 */
#include "Views/Panels/Organization/Checkpoint/ORYNCheckpointPanel.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/History/CheckpointFork.h"
#include "Core/Store/History/OpenProjectPackages.h"

#include <QHash>

namespace {

/// The project's checkpoint store, held for as long as the editor store lives, so
/// the list and the last message are the same when the panel opens again.
std::shared_ptr<oryn::CheckpointStore> heldFor(oryn::EditorStore& store, const QString& package)
{
    // One entry per editor store, keyed by address. The entry must go when that store is
    // destroyed, or a later store at the same address would find it.
    static QHash<const oryn::EditorStore*, std::shared_ptr<oryn::CheckpointStore>> held;
    auto& slot = held[&store];
    if (!slot || slot->packagePath() != package) {
        // An empty slot means the editor store is new here, so the cleanup is connected once; a
        // change of package only replaces the checkpoint store.
        if (!slot)
            QObject::connect(&store, &QObject::destroyed, [key = &store] { held.remove(key); });
        slot = oryn::CheckpointStore::forPackage(package);
    }
    return slot;
}

} // namespace

ORYN_PANEL_FACTORY(ORYNCheckpointPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showCheckpointPanel"), [](const PanelContext& c) -> QWidget* {
        EditorStore& store = c.store;
        const QString package = store.project() ? OpenProjectPackages::path(store.project()->id) : QString();
        return new ORYNCheckpointPanel(
            store, heldFor(store, package),
            [&store](const Timeline& timeline) { CheckpointStore::restoreInto(store, timeline); },
            [&store](const Timeline& timeline, const ProjectCheckpoint& cp) -> CheckpointStore::ForkResult {
                // Checked when the fork runs, since the project may have been closed after the
                // panel was built.
                if (!store.project())
                    return std::unexpected(QStringLiteral("No project is open."));
                return CheckpointFork::fork(*store.project(), timeline, cp.name);
            });
    });
}
