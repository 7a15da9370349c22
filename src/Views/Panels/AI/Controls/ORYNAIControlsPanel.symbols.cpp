#include "Core/Style/SymbolTable.h"

// The symbols this panel draws (or its store names) and their theme icons.
ORYN_SYMBOLS(ORYNAIControlsPanel)
{
    // clang-format off
    static constexpr oryn::SymbolEntry entries[] = {
        {u"graduationcap.fill", u"games-hint"},
        {u"arrow.up.forward.circle.fill", u"arrow-up"},
        {u"doc.badge.clock.fill", u"document-new"},
    };
    // clang-format on
    table.declare(entries);
}
