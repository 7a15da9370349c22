/*
 * Attaches the lambda that creates the render background panel, keyed by the flag string its
 * descriptor declares. Each call collects the folders, builds a store over the shared render queue
 * and gives it to the new panel to own.
 */
#include "Views/Panels/Export/RenderBackground/ORYNRenderBackgroundPanel.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "Core/Services/RenderQueue.h"
#include "Export/ProxyGenerator.h"
#include "Export/RenderBackgroundStore.h"
#include "Export/RenderCache.h"
#include "Media/ThumbnailRefresh.h"

#include <QFileInfo>

ORYN_PANEL_FACTORY(ORYNRenderBackgroundPanel)
{
    registry.attachFactory(QStringLiteral("showRenderBackgroundPanel"), [](const oryn::PanelContext& c) -> QWidget* {
        oryn::ThumbnailRefresh::install(oryn::RenderQueue::shared());
        oryn::RenderBackgroundFolders folders;
        // The package holds the media folder the context names.
        const QString media = c.mediaFolder ? c.mediaFolder() : QString();
        // absolutePath() is the parent folder, so /work/Film/Media gives /work/Film; an empty
        // media path leaves the package empty.
        folders.package = media.isEmpty() ? QString() : QFileInfo(media).absolutePath();
        folders.renderCache = oryn::RenderCache::defaultFolder();
        folders.proxies = oryn::ProxyGenerator::shared().folder();
        return new oryn::ORYNRenderBackgroundPanel(
            new oryn::RenderBackgroundStore(oryn::RenderQueue::shared(), &c.store, folders));
    });
}
