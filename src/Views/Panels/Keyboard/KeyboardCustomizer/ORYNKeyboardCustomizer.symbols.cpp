#include "Core/Style/SymbolTable.h"

// The symbols this panel draws (or its store names) and their theme icons.
ORYN_SYMBOLS(ORYNKeyboardCustomizer)
{
    // clang-format off
    static constexpr oryn::SymbolEntry entries[] = {
        {u"keyboard.fill", u"input-keyboard"},
    };
    // clang-format on
    table.declare(entries);
}
