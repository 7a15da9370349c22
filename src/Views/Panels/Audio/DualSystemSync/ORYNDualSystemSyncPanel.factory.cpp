#include "Views/Panels/Audio/DualSystemSync/ORYNDualSystemSyncPanel.h"
#include "Actions/Apply/DualSystemSyncApply.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Core/Models/Project/Project.h"
#include "Core/Store/Audio/DualSystemSyncStore.h"
#include "Core/Store/EditorStore.h"

ORYN_PANEL_FACTORY(ORYNDualSystemSyncPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showDualSystemSyncPanel"), [](const PanelContext& c) -> QWidget* {
        EditorStore* editor = &c.store;
        const auto apply = c.apply;
        ORYNDualSystemSyncPanel::Actions actions;
        actions.assets = [editor] { return editor->project() ? editor->project()->mediaAssets : QList<MediaAsset>(); };
        actions.onSyncComplete = [apply](const QList<DualSyncCandidate>& synced, bool muteCamera) {
            if (apply)
                DualSystemSyncApply::apply(apply(), synced, muteCamera);
        };
        return new ORYNDualSystemSyncPanel(new DualSystemSyncStore(c.jobs), std::move(actions));
    });
}
