#include "Views/Panels/Organization/LibraryManager/ORYNLibraryManagerPanel.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "Core/Store/EditorStore.h"
#include "Media/Libraries/LibraryManagerStore.h"

ORYN_PANEL_FACTORY(ORYNLibraryManagerPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showLibraryManagerPanel"), [](const PanelContext& c) -> QWidget* {
        return new ORYNLibraryManagerPanel(std::make_unique<LibraryManagerStore>(c.store.defaults(), &c.jobs),
                                           platformMediaPathChooser());
    });
}
