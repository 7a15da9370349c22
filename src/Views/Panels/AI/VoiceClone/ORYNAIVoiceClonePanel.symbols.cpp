#include "Core/Style/SymbolTable.h"

// The symbols this panel draws (or its store names) and their theme icons.
ORYN_SYMBOLS(ORYNAIVoiceClonePanel)
{
    // clang-format off
    static constexpr oryn::SymbolEntry entries[] = {
        {u"person.badge.shield.checkmark.fill", u"security-high"},
    };
    // clang-format on
    table.declare(entries);
}
