#include "Core/Style/SymbolTable.h"

// The symbols this panel draws (or its store names) and their theme icons.
ORYN_SYMBOLS(ORYNAudioNormalizerPanel)
{
    // clang-format off
    static constexpr oryn::SymbolEntry entries[] = {
        {u"dial.medium.fill", u"speedometer"},
        {u"arrow.up.circle.fill", u"go-up"},
        {u"arrow.down.circle.fill", u"go-down"},
    };
    // clang-format on
    table.declare(entries);
}
