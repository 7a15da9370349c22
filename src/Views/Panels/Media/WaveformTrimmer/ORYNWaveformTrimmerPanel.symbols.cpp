#include "Core/Style/SymbolTable.h"

// The symbols this panel draws (or its store names) and their theme icons.
ORYN_SYMBOLS(ORYNWaveformTrimmerPanel)
{
    // clang-format off
    static constexpr oryn::SymbolEntry entries[] = {
        {u"arrow.left", u"arrow-left"},
        {u"arrow.left.to.line", u"go-first"},
    };
    // clang-format on
    table.declare(entries);
}
