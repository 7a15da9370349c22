#include "Core/Style/SymbolTable.h"

// The symbols this panel draws (or its store names) and their theme icons.
ORYN_SYMBOLS(ORYNAudioDeBreathPanel)
{
    // clang-format off
    static constexpr oryn::SymbolEntry entries[] = {
        {u"lungs.fill", u"irc-voice"},
    };
    // clang-format on
    table.declare(entries);
}
