/*
 * Attaches the function that builds the subclip panel under its flag, giving it a SubclipStore for
 * the open project's package and two insert callbacks. With no project open, the package path is
 * an empty string.
 */
#include "Views/Panels/Organization/Subclip/ORYNSubclipPanel.h"
#include "Actions/Handlers/LibraryInsertHandlers.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "Core/Models/Project/Project.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/History/OpenProjectPackages.h"
#include "Core/Store/Subclips/SubclipStore.h"

ORYN_PANEL_FACTORY(ORYNSubclipPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showSubclipPanel"), [](const PanelContext& c) -> QWidget* {
        EditorStore& store = c.store;
        const QString package = store.project() ? OpenProjectPackages::path(store.project()->id) : QString();
        ORYNSubclipPanel::Callbacks callbacks;
        // The callbacks outlive this call, so they hold their own copy of apply instead of the
        // context reference. An empty apply makes the insert do nothing.
        callbacks.onInsert = [apply = c.apply](const Subclip& subclip) {
            if (apply)
                LibraryInsertHandlers::insertSubclip(apply(), subclip);
        };
        callbacks.onInsertAll = [apply = c.apply](const QList<Subclip>& subclips) {
            if (apply)
                LibraryInsertHandlers::insertSubclips(apply(), subclips);
        };
        return new ORYNSubclipPanel(store, std::make_unique<SubclipStore>(package), std::move(callbacks));
    });
}
