#include "Core/Style/SymbolTable.h"

// The symbols this folder draws (or names) and their theme icons.
ORYN_SYMBOLS(RoadmapSymbols)
{
    // clang-format off
    static constexpr oryn::SymbolEntry entries[] = {
        {u"rectangle.split.3x1.fill", u"view-split-left-right"},
        {u"theatermasks.fill", u"im-user"},
        {u"rectangle.bottomthird.inset.filled", u"view-split-top-bottom"},
        {u"bolt.brakesignal", u"flash"},
        {u"person.2.circle", u"system-users"},
        {u"person.3", u"user-group-properties"},
        {u"iphone.gen3", u"smartphone"},
        {u"iphone.slash", u"smartphone"},
        {u"mic.slash", u"audio-input-microphone"},
        {u"square.and.arrow.down.fill", u"document-import"},
    };
    // clang-format on
    table.declare(entries);
}
