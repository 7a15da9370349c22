#include "Core/Style/SymbolTable.h"

// The symbols this panel draws (or its store names) and their theme icons.
ORYN_SYMBOLS(ORYNOutputDestinationsPanel)
{
    // clang-format off
    static constexpr oryn::SymbolEntry entries[] = {
        {u"arrow.up.forward.square", u"document-export"},
        {u"network", u"network-workgroup"},
        {u"server.rack", u"network-server"},
        {u"icloud.fill", u"folder-cloud"},
        {u"link.circle.fill", u"link"},
        {u"archivebox.fill", u"archive-insert"},
    };
    // clang-format on
    table.declare(entries);
}
