#include "Views/Panels/Organization/ProjectInfo/ORYNProjectInfoPanel.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/History/OpenProjectPackages.h"
#include "Core/Store/Notes/ProjectInfoStore.h"
#include "Core/Store/Notes/ProjectMetadataApply.h"
#include "Export/RenderCache.h"

ORYN_PANEL_FACTORY(ORYNProjectInfoPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showProjectInfoPanel"), [](const PanelContext& c) -> QWidget* {
        EditorStore& store = c.store;
        const QString package = store.project() ? OpenProjectPackages::path(store.project()->id) : QString();
        auto info = std::make_unique<ProjectInfoStore>(package, &c.jobs);
        info->setRenderCheck([folder = RenderCache::defaultFolder()](const EditorStore& s) {
            return RenderCache::currentCheck(s, folder);
        });
        return new ORYNProjectInfoPanel(
            store, std::move(info), [apply = c.apply, close = c.close](const ProjectMetadata& metadata) {
                if (!apply)
                    return;
                PanelApplyContext context = apply();
                if (!ProjectMetadataApply::apply(context.store, metadata))
                    return;
                if (context.showStatus)
                    context.showStatus(QStringLiteral("Project metadata saved."), WorkspaceActionTone::success);
                if (close)
                    close();
            });
    });
}
