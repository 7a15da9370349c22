#include "Core/Style/SymbolTable.h"

// The symbols this folder draws (or names) and their theme icons.
ORYN_SYMBOLS(SocialCutdownSymbols)
{
    // clang-format off
    static constexpr oryn::SymbolEntry entries[] = {
        {u"briefcase.circle", u"document-new-from-template"},
        {u"camera.circle", u"camera-photo"},
    };
    // clang-format on
    table.declare(entries);
}
