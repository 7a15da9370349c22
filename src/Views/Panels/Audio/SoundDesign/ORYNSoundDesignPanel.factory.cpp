#include "Views/Panels/Audio/SoundDesign/ORYNSoundDesignPanel.h"
#include "Core/Models/MediaAsset.h"
#include "Core/Store/Audio/SoundDesignStore.h"
#include "Core/Store/EditorStore.h"
#include "Panels/LibraryInsertHandlers.h"
#include "Panels/PanelContext.h"
#include "Panels/PanelRegistry.h"
#include "Platform/Foundation/StandardLocations.h"
#include "Platform/Foundation/Uuid.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

ORYN_PANEL_FACTORY(ORYNSoundDesignPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showSoundDesignPanel"), [](const PanelContext& c) -> QWidget* {
        const auto caches = StandardLocations::caches(u"BuiltinSounds");
        const QString cache = caches ? *caches : QDir::tempPath() + QStringLiteral("/oryn-builtin-sounds");
        const auto apply = c.apply;
        const auto media = c.mediaFolder;
        auto insert = [apply, media](const SoundDesignItem& item, double volume, double pitch) {
            if (!apply)
                return;
            // A generated sound belongs to the project: copied into its media folder
            // when there is one, so the package stays whole.
            QString path = item.filePath;
            const QString folder = media ? media() : QString();
            if (!folder.isEmpty() && QDir().mkpath(folder)) {
                const QString copy = QDir(folder).filePath(QFileInfo(path).fileName());
                if (QFileInfo(copy).isFile() || QFile::copy(path, copy))
                    path = copy;
            }
            MediaAsset asset;
            asset.id = newUuidString();
            asset.filePath = path;
            asset.name = item.name;
            asset.type = NLEMediaAssetType::audio;
            asset.hasAudio = true;
            asset.audioChannels = 2;
            const PanelApplyContext context = apply();
            if (const auto timeline = context.store.currentTimeline()) {
                asset.frameRate = timeline->frameRate;
                asset.durationFrames = qint64(item.durationSeconds * timeline->frameRate);
            }
            LibraryInsertHandlers::insertSound(context, item, asset, volume, pitch);
        };
        return new ORYNSoundDesignPanel(new SoundDesignStore(c.jobs, c.scheduler, cache), std::move(insert));
    });
}
