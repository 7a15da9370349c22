#include "Core/Style/SymbolTable.h"

// The symbols this panel draws (or its store names) and their theme icons.
ORYN_SYMBOLS(ORYNPlaylistPanel)
{
    // clang-format off
    static constexpr oryn::SymbolEntry entries[] = {
        {u"backward.fill", u"media-skip-backward"},
        {u"forward.fill", u"media-skip-forward"},
        {u"repeat.1", u"media-playlist-repeat-song"},
        {u"list.triangle", u"view-media-playlist"},
    };
    // clang-format on
    table.declare(entries);
}
