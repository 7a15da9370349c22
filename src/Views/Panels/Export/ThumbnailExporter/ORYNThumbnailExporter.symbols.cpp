#include "Core/Style/SymbolTable.h"

// The symbols this panel draws (or its store names) and their theme icons.
ORYN_SYMBOLS(ORYNThumbnailExporter)
{
    // clang-format off
    static constexpr oryn::SymbolEntry entries[] = {
        {u"photo.on.rectangle", u"insert-image"},
    };
    // clang-format on
    table.declare(entries);
}
