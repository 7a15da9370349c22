#include "Core/Style/SymbolTable.h"

// The symbols this panel draws (or its store names) and their theme icons.
ORYN_SYMBOLS(ORYNMarkerNotesPanel)
{
    // clang-format off
    static constexpr oryn::SymbolEntry entries[] = {
        {u"arrow.up.doc", u"document-export"},
    };
    // clang-format on
    table.declare(entries);
}
