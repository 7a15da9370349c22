#include "Core/Style/SymbolTable.h"

// The symbols this folder draws (or names) and their theme icons.
ORYN_SYMBOLS(AIFolderSymbols)
{
    // clang-format off
    static constexpr oryn::SymbolEntry entries[] = {
        {u"gauge.with.dots.needle.67percent", u"speedometer"},
        {u"iphone.and.arrow.forward", u"smartphone"},
        {u"speaker.slash", u"speaker"},
    };
    // clang-format on
    table.declare(entries);
}
