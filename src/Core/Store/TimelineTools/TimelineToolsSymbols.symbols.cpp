#include "Core/Style/SymbolTable.h"

// The symbols this folder draws (or names) and their theme icons.
ORYN_SYMBOLS(TimelineToolsSymbols)
{
    // clang-format off
    static constexpr oryn::SymbolEntry entries[] = {
        {u"arrow.left.and.right.square", u"distribute-horizontal-x"},
        {u"rectangle.compress.horizontal", u"distribute-horizontal-margin"},
    };
    // clang-format on
    table.declare(entries);
}
