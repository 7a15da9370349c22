#include "Core/Style/SymbolTable.h"

// The symbols this panel draws (or its store names) and their theme icons.
ORYN_SYMBOLS(ORYNAudioCleanupPanel)
{
    // clang-format off
    static constexpr oryn::SymbolEntry entries[] = {
        {u"mouth", u"audio-input-microphone"},
    };
    // clang-format on
    table.declare(entries);
}
