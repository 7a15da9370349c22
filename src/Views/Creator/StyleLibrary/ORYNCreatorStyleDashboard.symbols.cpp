#include "Core/Style/SymbolTable.h"

// The symbols this panel draws (or its store names) and their theme icons.
ORYN_SYMBOLS(ORYNCreatorStyleDashboard)
{
    // clang-format off
    static constexpr oryn::SymbolEntry entries[] = {
        {u"shuffle", u"media-playlist-shuffle"},
        {u"thermometer.medium", u"temperature-normal"},
        {u"play.rectangle.on.rectangle", u"view-media-playlist"},
        {u"questionmark", u"help-about"},
        {u"folder.badge.plus", u"folder-new"},
    };
    // clang-format on
    table.declare(entries);
}
