#include "Core/Style/SymbolTable.h"

// The symbols this panel draws (or its store names) and their theme icons.
ORYN_SYMBOLS(ORYNKeyframeAnimator)
{
    // clang-format off
    static constexpr oryn::SymbolEntry entries[] = {
        {u"diamond.fill", u"keyframe-add"},
    };
    // clang-format on
    table.declare(entries);
}
