#include "Views/Panels/Media/PasteAttributes/ORYNPasteAttributesSheet.h"
#include "Core/Models/PasteAttributeSelection.h"
#include "Core/Store/AttributeClipboard.h"
#include "Panels/PanelContext.h"
#include "Panels/PanelRegistry.h"
#include "Panels/PasteAttributesHandler.h"

ORYN_PANEL_FACTORY(ORYNPasteAttributesSheet)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showPasteAttributesSheet"), [](const PanelContext& c) -> QWidget* {
        ORYNPasteAttributesSheet::Callbacks callbacks;
        EditorStore* store = &c.store;
        callbacks.onPaste = [apply = c.apply, store](const PasteAttributeSelection& selection) {
            if (apply)
                PasteAttributesHandler::execute(apply(), AttributeClipboard::of(*store).copy(), selection);
        };
        callbacks.onCancel = c.close;
        return new ORYNPasteAttributesSheet(c.store, std::move(callbacks));
    });
}
