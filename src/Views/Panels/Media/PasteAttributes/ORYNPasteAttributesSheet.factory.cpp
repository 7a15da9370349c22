/*
 * Creates the sheet for its flag and fills in its callbacks: Paste runs PasteAttributesHandler,
 * and cancelling uses the context's close function.
 */
#include "Views/Panels/Media/PasteAttributes/ORYNPasteAttributesSheet.h"
#include "Actions/Handlers/PasteAttributesHandler.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "Core/Models/Timeline/PasteAttributeSelection.h"
#include "Core/Store/AttributeClipboard.h"

ORYN_PANEL_FACTORY(ORYNPasteAttributesSheet)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showPasteAttributesSheet"), [](const PanelContext& c) -> QWidget* {
        ORYNPasteAttributesSheet::Callbacks callbacks;
        EditorStore* store = &c.store;
        // Both `apply` and the copied attributes are evaluated at the click, not when the sheet
        // opens. If `apply` is empty, Paste does nothing.
        callbacks.onPaste = [apply = c.apply, store](const PasteAttributeSelection& selection) {
            if (apply)
                PasteAttributesHandler::execute(apply(), AttributeClipboard::of(*store).copy(), selection);
        };
        callbacks.onCancel = c.close;
        return new ORYNPasteAttributesSheet(c.store, std::move(callbacks));
    });
}
