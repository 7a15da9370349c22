/*
 * Attaches the function that builds the sound design panel. A call makes a store over the sound
 * cache folder and a panel that owns it, plus a callback that turns an inserted item into a media
 * asset and passes both to the insert handler.
 */
#include "Views/Panels/Audio/SoundDesign/ORYNSoundDesignPanel.h"
#include "Actions/Handlers/LibraryInsertHandlers.h"
#include "Actions/Handlers/LibrarySoundAsset.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Core/Store/Audio/SoundDesignStore.h"
#include "Core/Store/EditorStore.h"
#include "Platform/Foundation/StandardLocations.h"

#include <QDir>

ORYN_PANEL_FACTORY(ORYNSoundDesignPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showSoundDesignPanel"), [](const PanelContext& c) -> QWidget* {
        const auto caches = StandardLocations::caches(u"BuiltinSounds");
        // Without a caches location the sounds go to a folder under the system's temporary path.
        const QString cache = caches ? *caches : QDir::tempPath() + QStringLiteral("/oryn-builtin-sounds");
        const auto apply = c.apply;
        const auto media = c.mediaFolder;
        auto insert = [apply, media](const SoundDesignItem& item, double volume, double pitch, double reverb) {
            if (!apply)
                return;
            // The context is fetched at insertion, so the sound goes to the timeline that is
            // current then.
            const PanelApplyContext context = apply();
            const MediaAsset asset =
                LibrarySoundAsset::make(item.filePath, item.name, item.durationSeconds, media ? media() : QString(),
                                        context.store.currentTimeline());
            LibraryInsertHandlers::insertSound(context, item, asset, volume, pitch, reverb);
        };
        return new ORYNSoundDesignPanel(new SoundDesignStore(c.jobs, c.scheduler, cache), std::move(insert));
    });
}
