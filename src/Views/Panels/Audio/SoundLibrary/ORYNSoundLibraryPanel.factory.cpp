/*
 * Attaches the function that builds the sound library panel and decides how an added sound reaches
 * the timeline. The store is made over the sound cache folder, tied to the shared audio library
 * and given to the panel. When a sound is added, the callback first makes a media asset for its
 * file, then sends it down one of two paths: music becomes a track, anything else a sound design
 * item.
 */
#include "Views/Panels/Audio/SoundLibrary/ORYNSoundLibraryPanel.h"
#include "Actions/Handlers/LibraryInsertHandlers.h"
#include "Actions/Handlers/LibrarySoundAsset.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "Core/Models/Audio/MusicTrack.h"
#include "Core/Models/Audio/SoundDesignItem.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Core/Store/Audio/AudioLibraryStore.h"
#include "Core/Store/Audio/SoundLibraryStore.h"
#include "Core/Store/EditorStore.h"
#include "Platform/Foundation/StandardLocations.h"

#include <QDir>

ORYN_PANEL_FACTORY(ORYNSoundLibraryPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showSoundLibraryPanel"), [](const PanelContext& c) -> QWidget* {
        const auto caches = StandardLocations::caches(u"BuiltinSounds");
        const QString cache = caches ? *caches : QDir::tempPath() + QStringLiteral("/oryn-builtin-sounds");
        const auto apply = c.apply;
        const auto media = c.mediaFolder;
        // The callback outlives this call, so it holds copies of the two functions and not a
        // reference to the panel context.
        auto add = [apply, media](const SoundAsset& sound, const QString& path) {
            if (!apply)
                return;
            const PanelApplyContext context = apply();
            // A file of the user's library is used where it lies; a made one joins the package.
            const MediaAsset asset = !SoundLibraryStore::libraryFileOf(sound).isEmpty()
                ? LibrarySoundAsset::referenced(path, sound.name, sound.durationSeconds,
                                                context.store.currentTimeline())
                : LibrarySoundAsset::make(path, sound.name, sound.durationSeconds, media ? media() : QString(),
                                          context.store.currentTimeline());
            if (sound.category == SoundLibraryCategory::music) {
                MusicTrack track;
                track.id = sound.id;
                track.title = sound.name;
                track.durationSeconds = sound.durationSeconds;
                // The path comes from the asset and not from the argument, so the track points at
                // the file the asset uses.
                track.filePath = asset.filePath;
                LibraryInsertHandlers::insertMusic(context, track, asset);
                return;
            }
            SoundDesignItem item;
            item.id = sound.id;
            item.name = sound.name;
            item.durationSeconds = sound.durationSeconds;
            item.tags = sound.tags;
            item.filePath = asset.filePath;
            using Category = SoundDesignItem::SoundCategory;
            // Ambience, foley and transitions map to their counterparts. Any other category that
            // gets here becomes an impact; music has already returned above.
            item.category = sound.category == SoundLibraryCategory::ambience ? Category::ambient
                : sound.category == SoundLibraryCategory::foley              ? Category::foley
                : sound.category == SoundLibraryCategory::transitions        ? Category::transition
                                                                             : Category::impact;
            LibraryInsertHandlers::insertSound(context, item, asset);
        };
        auto* store = new SoundLibraryStore(c.jobs, c.scheduler, cache);
        // The library is set before the panel is built, because the panel's constructor checks for
        // it when it decides whether to show the library strip.
        store->setLibrary(&AudioLibraryStore::shared());
        return new ORYNSoundLibraryPanel(store, std::move(add));
    });
}
