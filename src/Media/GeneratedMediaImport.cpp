#include "Media/GeneratedMediaImport.h"

#include "Core/Store/EditorStore.h"
#include "Media/MediaImportRules.h"
#include "Media/MediaProbe.h"
#include "Platform/Foundation/MainThreadDelivery.h"
#include "Platform/Foundation/RegularFile.h"

#include <QPointer>
#include <QUrl>

namespace oryn::GeneratedMediaImport {

void import(EditorStore& store, const QString& path, QObject* context, Done done)
{
    QPointer<QObject> guard(context);
    QPointer<EditorStore> storeGuard(&store);
    if (!RegularFile::check(path)) {
        QMetaObject::invokeMethod(
            context, [done] { done(std::unexpected(QStringLiteral("The generated file is gone."))); },
            Qt::QueuedConnection);
        return;
    }
    MainThreadDelivery::later(
        MediaProbe::probe(QUrl::fromLocalFile(path)),
        [guard, storeGuard, path, done](const MediaProbe::Result& probed) {
            if (!guard)
                return;
            if (!probed)
                return done(
                    std::unexpected(QStringLiteral("The generated file is not a sound file the editor can read.")));
            if (!probed->audioChannels || *probed->audioChannels <= 0)
                return done(std::unexpected(QStringLiteral("The generated file holds no sound.")));
            if (!storeGuard || !storeGuard->project())
                return done(std::unexpected(QStringLiteral("No project is open to take the file.")));
            const MediaAsset asset = MediaImportRules::assetFor(path, *probed);
            storeGuard->commitProjectChange([&](Project& project) { project.mediaAssets.append(asset); });
            done(ImportedAsset{asset, probed->durationSeconds});
        });
}

} // namespace oryn::GeneratedMediaImport
