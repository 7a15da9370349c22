#include "Views/Panels/Media/Ingest/ORYNMediaIngestPanel.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/History/OpenProjectPackages.h"
#include "Core/Store/ProjectWriteGate.h"
#include "Export/ProxyGenerator.h"
#include "Media/Management/MediaIngestStore.h"
#include "Media/Management/MediaProjectEdits.h"

#include <QCryptographicHash>
#include <QDir>

ORYN_PANEL_FACTORY(ORYNMediaIngestPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showMediaIngestPanel"), [](const PanelContext& c) -> QWidget* {
        EditorStore& store = c.store;
        auto ingest = std::make_unique<MediaIngestStore>(c.jobs);
        if (const auto& project = store.project()) {
            const QString folder = ProjectWriteGate::writableMediaFolder(store, OpenProjectPackages::path(project->id));
            if (!folder.isEmpty())
                ingest->setMediaFolder(folder);
        }
        ingest->setProxyMaker([](const QString& path, const std::atomic<bool>* cancel) -> std::optional<QString> {
            MediaAsset copy;
            // Named after the copy, so a later ingest of the same file finds its proxy.
            copy.id = QStringLiteral("ingest-")
                + QString::fromLatin1(QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha1).toHex());
            copy.filePath = path;
            if (cancel && cancel->load())
                return std::nullopt;
            // The pass waits on its own worker thread; the generator's job is joined at shutdown.
            auto job = ProxyGenerator::shared().generate(copy);
            job.waitForFinished(); // off the GUI thread: the ingest's worker runs the proxy maker
            return job.result(); // off the GUI thread, as above
        });
        return new ORYNMediaIngestPanel(store, std::move(ingest),
                                        [&store](const QList<IngestSource>&, const QList<IngestedFile>& files) {
                                            MediaProjectEdits::addIngestedFiles(store, files);
                                        });
    });
}
