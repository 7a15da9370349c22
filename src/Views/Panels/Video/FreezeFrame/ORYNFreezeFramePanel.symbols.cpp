#include "Core/Style/SymbolTable.h"

// The symbols this panel draws (or its store names) and their theme icons.
ORYN_SYMBOLS(ORYNFreezeFramePanel)
{
    // clang-format off
    static constexpr oryn::SymbolEntry entries[] = {
        {u"pause.rectangle.fill", u"media-playback-pause"},
        {u"arrow.up.left.square", u"media-skip-backward"},
        {u"arrow.down.right.square", u"media-skip-forward"},
    };
    // clang-format on
    table.declare(entries);
}
