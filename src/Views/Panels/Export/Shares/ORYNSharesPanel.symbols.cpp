#include "Core/Style/SymbolTable.h"

// The symbols this panel draws (or its store names) and their theme icons.
ORYN_SYMBOLS(ORYNSharesPanel)
{
    // clang-format off
    static constexpr oryn::SymbolEntry entries[] = {
        {u"wrench.fill", u"tools"},
        {u"doc.fill", u"document-new"},
        {u"envelope.fill", u"mail-message-new"},
        {u"v.circle.fill", u"media-playback-start"},
    };
    // clang-format on
    table.declare(entries);
}
