#include "Core/Style/SymbolTable.h"

// The symbols this panel draws (or its store names) and their theme icons.
ORYN_SYMBOLS(ORYNAudioGatePanel)
{
    // clang-format off
    static constexpr oryn::SymbolEntry entries[] = {
        {u"slider.horizontal.below.square.and.square.filled", u"configure"},
    };
    // clang-format on
    table.declare(entries);
}
