/*
 * Attaches the factory that builds the music library panel on demand. It settles the sound cache
 * folder, wraps track insertion in a callback, and gives both a new store and that callback to the
 * panel, which owns the store from then on.
 */
#include "Views/Panels/Audio/MusicLibrary/ORYNMusicLibraryPanel.h"
#include "Actions/Handlers/LibraryInsertHandlers.h"
#include "Actions/Handlers/LibrarySoundAsset.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Core/Store/Audio/AudioLibraryStore.h"
#include "Core/Store/Audio/MusicLibraryStore.h"
#include "Core/Store/EditorStore.h"
#include "Platform/Foundation/StandardLocations.h"

#include <QDir>

ORYN_PANEL_FACTORY(ORYNMusicLibraryPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showMusicLibraryPanel"), [](const PanelContext& c) -> QWidget* {
        const auto caches = StandardLocations::caches(u"BuiltinSounds");
        // Without a caches location, the sounds go to a folder under the system's temporary
        // directory.
        const QString cache = caches ? *caches : QDir::tempPath() + QStringLiteral("/oryn-builtin-sounds");
        // The callback can outlive the reference `c`, so what it needs is copied out and captured
        // by value.
        const auto apply = c.apply;
        const auto media = c.mediaFolder;
        auto insert = [apply, media](const MusicTrack& track) {
            if (!apply)
                return;
            // Asked for at each insert, so the timeline is the one current at that moment.
            const PanelApplyContext context = apply();
            // A file of the user's library is used where it lies; a made one joins the package.
            const MediaAsset asset = MusicLibraryStore::isLibraryTrack(track)
                ? LibrarySoundAsset::referenced(track.filePath, track.title, track.durationSeconds,
                                                context.store.currentTimeline())
                : LibrarySoundAsset::make(track.filePath, track.title, track.durationSeconds,
                                          media ? media() : QString(), context.store.currentTimeline());
            LibraryInsertHandlers::insertMusic(context, track, asset);
        };
        auto* store = new MusicLibraryStore(c.jobs, c.scheduler, cache);
        store->setLibrary(&AudioLibraryStore::shared());
        return new ORYNMusicLibraryPanel(store, std::move(insert));
    });
}
