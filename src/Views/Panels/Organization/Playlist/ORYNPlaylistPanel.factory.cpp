#include "Views/Panels/Organization/Playlist/ORYNPlaylistPanel.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/History/OpenProjectPackages.h"
#include "Core/Store/Playlist/PlaylistStore.h"

ORYN_PANEL_FACTORY(ORYNPlaylistPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showPlaylistPanel"), [](const PanelContext& c) -> QWidget* {
        EditorStore& store = c.store;
        const QString package = store.project() ? OpenProjectPackages::path(store.project()->id) : QString();
        return new ORYNPlaylistPanel(std::make_unique<PlaylistStore>(store, package, c.playback, c.scheduler));
    });
}
