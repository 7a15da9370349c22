#include "Core/Style/SymbolTable.h"

// The symbols this panel draws (or its store names) and their theme icons.
ORYN_SYMBOLS(ORYNSmartSearchPanel)
{
    // clang-format off
    static constexpr oryn::SymbolEntry entries[] = {
        {u"photo.on.rectangle.angled", u"insert-image"},
        {u"folder.badge.questionmark", u"document-open-folder"},
        {u"gear.badge", u"configure"},
    };
    // clang-format on
    table.declare(entries);
}
