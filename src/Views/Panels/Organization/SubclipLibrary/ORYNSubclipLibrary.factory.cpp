/*
 * Attaches the function that builds the subclip library panel, with a library store made on the
 * editor store's defaults and a callback that inserts an entry.
 */
#include "Views/Panels/Organization/SubclipLibrary/ORYNSubclipLibrary.h"
#include "Actions/Handlers/LibraryInsertHandlers.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "Core/Models/Timeline/SubclipEntry.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/Subclips/SubclipLibraryStore.h"

ORYN_PANEL_FACTORY(ORYNSubclipLibrary)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showSubclipLibraryPanel"), [](const PanelContext& c) -> QWidget* {
        ORYNSubclipLibrary::Callbacks callbacks;
        callbacks.onInsertSubclip = [apply = c.apply](const SubclipEntry& entry) {
            // An empty apply gives false without trying the insert, so the panel does not count a
            // use.
            return apply && LibraryInsertHandlers::insertSubclipEntry(apply(), entry);
        };
        return new ORYNSubclipLibrary(c.store, std::make_unique<SubclipLibraryStore>(c.store.defaults()),
                                      std::move(callbacks));
    });
}
