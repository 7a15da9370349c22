/*
 * Builds the floating panel and feeds it scope data from a store that is the panel's child, so the
 * store lives as long as the panel.
 */
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "Media/Viewer/VideoScopesStore.h"
#include "Views/Panels/Color/AdvancedColor/AdvancedColorPanelHost.h"

ORYN_PANEL_FACTORY(ORYNAdvancedColorPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showAdvancedColorPanel"), [](const PanelContext& c) -> QWidget* {
        auto* panel =
            AdvancedColorPanelHost::make(c.store, c.apply, ORYNAdvancedColorPanel::Placement::floating, nullptr);
        // The scope area measures the frame the viewer shows.
        auto* scopes = new VideoScopesStore(c.store, c.jobs, panel);
        QObject::connect(scopes, &VideoScopesStore::changed, panel,
                         [panel, scopes] { panel->setScopeData(scopes->scopes()); });
        // The signal reports later changes only, so the scopes already held are shown once here.
        panel->setScopeData(scopes->scopes());
        return panel;
    });
}
