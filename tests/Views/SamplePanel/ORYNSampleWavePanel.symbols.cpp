#include "Core/Style/SymbolTable.h"

// The sample panel's own symbol, drawn with an icon the theme has.
ORYN_SYMBOLS(ORYNSampleWavePanel)
{
    // clang-format off
    static constexpr oryn::SymbolEntry entries[] = {
        {u"sample.wave", u"audio-volume-high"},
    };
    // clang-format on
    table.declare(entries);
}
