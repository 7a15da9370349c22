#include "Core/Style/SymbolTable.h"

// The symbols this panel draws (or its store names) and their theme icons.
ORYN_SYMBOLS(ORYNAISemanticSearch)
{
    // clang-format off
    static constexpr oryn::SymbolEntry entries[] = {
        {u"sparkle.magnifyingglass", u"edit-find"},
        {u"return", u"key-enter"},
        {u"arrow.up.left", u"draw-arrow-back"},
    };
    // clang-format on
    table.declare(entries);
}
