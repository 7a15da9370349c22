#include "Core/Style/SymbolTable.h"

// The symbols this panel draws (or its store names) and their theme icons.
ORYN_SYMBOLS(ORYNTitleAnimationsPanel)
{
    // clang-format off
    static constexpr oryn::SymbolEntry entries[] = {
        {u"rotate.right", u"object-rotate-right"},
        {u"character.cursor.ibeam", u"draw-text"},
        {u"bolt.trianglebadge.exclamationmark", u"dialog-warning"},
        {u"arrow.up.and.down.and.sparkles", u"tools-wizard"},
    };
    // clang-format on
    table.declare(entries);
}
