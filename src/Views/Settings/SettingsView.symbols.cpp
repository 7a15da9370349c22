#include "Core/Style/SymbolTable.h"

// The symbols this panel draws (or its store names) and their theme icons.
ORYN_SYMBOLS(SettingsView)
{
    // clang-format off
    static constexpr oryn::SymbolEntry entries[] = {
        {u"arrow.uturn.backward.circle", u"edit-undo"},
        {u"largecircle.fill.circle", u"media-record"},
        {u"arrow.up.right.square", u"document-export"},
        {u"bag.fill", u"package-x-generic"},
        {u"person.crop.square.filled.and.at.rectangle", u"im-user"},
        {u"wand.and.rays", u"tools-wizard"},
        {u"doc.zipper", u"archive-insert"},
    };
    // clang-format on
    table.declare(entries);
}
