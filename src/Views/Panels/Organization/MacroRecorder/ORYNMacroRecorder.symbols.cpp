#include "Core/Style/SymbolTable.h"

// The symbols this panel draws (or its store names) and their theme icons.
ORYN_SYMBOLS(ORYNMacroRecorder)
{
    // clang-format off
    static constexpr oryn::SymbolEntry entries[] = {
        {u"record.circle", u"media-record"},
    };
    // clang-format on
    table.declare(entries);
}
