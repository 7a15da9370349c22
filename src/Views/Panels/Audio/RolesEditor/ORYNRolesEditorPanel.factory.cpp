#include "Views/Panels/Audio/RolesEditor/ORYNRolesEditorPanel.h"
#include "Actions/Handlers/RoleMixerCallbacks.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "Core/Store/CustomRoleStore.h"
#include "Core/Store/EditorStore.h"

ORYN_PANEL_FACTORY(ORYNRolesEditorPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showRolesEditor"), [](const PanelContext& c) -> QWidget* {
        const std::shared_ptr<CustomRoleStore> roles = CustomRoleStore::forDefaults(c.store.defaults());
        const auto apply = c.apply;
        auto* panel = new ORYNRolesEditorPanel(
            roles->roles(),
            [apply](const QString& name) {
                if (apply)
                    RoleMixerCallbacks::addRole(apply(), name);
            },
            [apply](const QString& role) {
                if (apply)
                    RoleMixerCallbacks::removeRole(apply(), role);
            },
            c.close);
        // The lists follow the store at once.
        QObject::connect(roles.get(), &CustomRoleStore::changed, panel,
                         [panel, roles] { panel->setCustomRoles(roles->roles()); });
        return panel;
    });
}
