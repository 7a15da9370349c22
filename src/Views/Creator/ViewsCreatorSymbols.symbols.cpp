#include "Core/Style/SymbolTable.h"

// The symbols this folder draws (or names) and their theme icons.
ORYN_SYMBOLS(ViewsCreatorSymbols)
{
    // clang-format off
    static constexpr oryn::SymbolEntry entries[] = {
        {u"cpu.fill", u"run-build"},
        {u"bell.badge.fill", u"notifications"},
        {u"lock.shield.fill", u"security-high"},
    };
    // clang-format on
    table.declare(entries);
}
