#include "Core/Style/SymbolTable.h"

// The symbols this folder draws (or names) and their theme icons.
ORYN_SYMBOLS(IndexSymbols)
{
    // clang-format off
    static constexpr oryn::SymbolEntry entries[] = {
        {u"speaker.fill", u"audio-volume-high"},
    };
    // clang-format on
    table.declare(entries);
}
