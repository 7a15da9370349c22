#include "Core/Style/SymbolTable.h"

// The symbols this panel draws (or its store names) and their theme icons.
ORYN_SYMBOLS(ORYNTextureOverlayPanel)
{
    // clang-format off
    static constexpr oryn::SymbolEntry entries[] = {
        {u"rectangle.stack", u"view-list-icons"},
        {u"square.fill", u"media-playback-stop"},
    };
    // clang-format on
    table.declare(entries);
}
